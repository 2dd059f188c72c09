/*
 * Clamps the output's aspect by shrinking one side, then centres the result.
 */
#include "engine/sdl/ViewFit.h"

#include <cmath>

namespace eng::sdl {

ViewRect FitView(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    int w = outputWidth;
    int h = outputHeight;
    double aspect = double(w) / double(h);
    if (aspect > kWidestAspect) {
        // An output of 1920 x 1080 gives w = 810, so x = 555.
        w = int(std::lround(h * kWidestAspect));
    } else if (aspect < kNarrowestAspect) {
        h = int(std::lround(w / kNarrowestAspect));
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace eng::sdl
