#pragma once
// Draws a texture onto a screen-space quad, tinted by a vertex colour.
//
// A fully opaque texture drawn at full alpha is drawn without blending: it hides
// what is under it either way, and a software graphics driver fills unblended
// pixels much faster.
//
// Quads go through SDL_RenderGeometry, which filters linearly on accelerated
// renderers. The software renderer (offscreen screenshots, and the fallback
// when no accelerated renderer starts) samples triangles without filtering,
// which leaves rotated art with ragged edges; it does rotate copies with
// smoothing, so there a rotated or mirrored rectangle is drawn as a rotated copy.
#include <SDL.h>

#include "engine/sdl/ScreenMap.h"

namespace eng::sdl {

class QuadPainter {
public:
    explicit QuadPainter(SDL_Renderer* renderer);
    // opaque: every pixel of the texture is fully opaque. extent: the part of
    // the texture the picture fills, in texture coordinates (PictureTexture.h).
    void Draw(SDL_Texture* texture, const Quad& quad, SDL_Color color, bool opaque = false,
              Vec2 extent = {1.0f, 1.0f}) const;

private:
    // The quad as a rotated copy; false when it is not a rectangle (a sheared quad).
    // Only on the software renderer, whose textures are never padded.
    bool DrawRotated(SDL_Texture* texture, const Quad& quad, SDL_Color color) const;

    SDL_Renderer* renderer_;
    bool software_ = false;
};

}  // namespace eng::sdl
