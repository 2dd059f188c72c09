#pragma once
// Where the game view sits in a window of any shape.
//
// The view fills the window while its aspect (width / height) stays between
// 9:21 (the tallest phones) and 3:4 (tablets); the camera shows the designed
// scene on any of them, with more of its surroundings (see ViewArea.h). A wider
// window (a landscape desktop window) gets pillars left and right, a taller one
// bars above and below: a portrait game shown wider than a tablet would be
// mostly surroundings.

namespace eng::sdl {

struct ViewRect {
    int x = 0;  // left edge in output pixels; 0
    int y = 0;  // top edge in output pixels; 0
    int w = 0;  // width in pixels; 0 (no view)
    int h = 0;  // height in pixels; 0 (no view)
    bool operator==(const ViewRect&) const = default;
};

inline constexpr double kNarrowestAspect = 9.0 / 21.0;
inline constexpr double kWidestAspect = 3.0 / 4.0;

// The view inside an output of the given pixel size, centred; empty for an empty output.
ViewRect FitView(int outputWidth, int outputHeight);

}  // namespace eng::sdl
