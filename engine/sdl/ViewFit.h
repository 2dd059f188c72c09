#pragma once
// Where the game view sits in a window of any shape.
//
// The view always shows the world's full vertical extent (the camera's
// orthographic size is half the view height). It takes the window's width while
// the aspect (width / height) stays between 9:19.5 (tall phones) and 9:16; a
// wider window gets pillars left and right, a taller one bars above and below.

namespace eng::sdl {

struct ViewRect {
    int x = 0;  // left edge in output pixels; 0
    int y = 0;  // top edge in output pixels; 0
    int w = 0;  // width in pixels; 0 (no view)
    int h = 0;  // height in pixels; 0 (no view)
    bool operator==(const ViewRect&) const = default;
};

inline constexpr double kNarrowestAspect = 9.0 / 19.5;
inline constexpr double kWidestAspect = 9.0 / 16.0;

// The view inside an output of the given pixel size, centred; empty for an empty output.
ViewRect FitView(int outputWidth, int outputHeight);

}  // namespace eng::sdl
