#pragma once
// What the camera shows on a screen of any shape.
//
// Scenes are laid out for a 9:16 view: the camera's orthographic size is half
// the height of that designed view, and its width is 9/16 of the height. On any
// other screen the camera shows at least the whole designed rectangle: a taller
// screen shows more above and below, a wider one more at the sides. Nothing the
// scene placed inside the designed view is ever cut.
#include "engine/core/Math.h"

namespace eng {

class Camera;

inline constexpr float kDesignedAspect = 9.0f / 16.0f;  // width / height of the view scenes are laid out for

struct ViewArea {
    Vec2 centre{};  // world point at the view's centre; the origin
    Vec2 half{};    // half width and half height in world units; 0 x 0
    Vec2 lo() const { return centre - half; }
    Vec2 hi() const { return centre + half; }
};

// The designed view's half extents for this camera (orthographic size 5 without one).
Vec2 DesignedHalf(const Camera* camera);

// The world rectangle shown on a screen of this pixel size; an empty screen
// shows the designed view.
ViewArea VisibleArea(const Camera* camera, Vec2 screenPixels);

}  // namespace eng
