#pragma once
// From world units to the pixels of the game view, and the screen-space quads
// that sprites and text are drawn as.
#include <SDL.h>

#include "engine/core/Math.h"

namespace eng {
class Camera;
}

namespace eng::sdl {

struct ScreenMap {
    Affine worldToScreen;         // world units to view pixels, y pointing down; identity
    float pixelsPerUnit = 1.0f;   // view pixels per world unit; 1
    Vec2 size{};                  // view size in pixels; 0 x 0
    Vec2 centre{};                // world point at the view's centre; the origin

    // Whether a screen-space box (pixels) touches the view.
    bool Visible(Vec2 lo, Vec2 hi) const { return hi.x >= 0.0f && hi.y >= 0.0f && lo.x <= size.x && lo.y <= size.y; }
};

// The camera's mapping for a view of this pixel size: the area VisibleArea
// gives, as the world's screen conversions use (orthographic size 5 centred on
// the origin without a camera).
ScreenMap MakeScreenMap(const Camera* camera, Vec2 viewSize);

// Pixels per local unit along the longer axis of a local-to-screen matrix.
float AxisScale(const Affine& m);

// A colour clamped to 0..1, with its alpha multiplied by `alpha`.
SDL_Color ToSdlColor(Color c, float alpha = 1.0f);

// A screen-space quad; corners run top-left, top-right, bottom-right, bottom-left
// of the texture.
struct Quad {
    Vec2 corner[4];  // pixels
    // Bounding box of the corners.
    void Bounds(Vec2& lo, Vec2& hi) const;
    // The texture's x axis runs along the screen's x axis (either way) and its y
    // axis along the screen's y: the quad is an upright rectangle.
    bool Upright() const;
};

// The quad of the local rectangle [x0, x1] x [y0, y1] (y up) through a local-to-screen matrix.
Quad MapRect(const Affine& toScreen, float x0, float y0, float x1, float y1);

// A quad that is upright and drawn at its texture's size (width x height
// pixels) is moved onto whole pixels, so linear filtering cannot soften it.
void SnapToPixels(Quad& quad, int width, int height);

}  // namespace eng::sdl
