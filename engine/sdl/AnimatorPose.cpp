#include "engine/sdl/AnimatorPose.h"

#include <cmath>

namespace eng::sdl {

double PhaseOffset(uint64_t objectSequence) {
    // Golden-ratio steps spread consecutive objects evenly over ten seconds.
    double f = std::fmod(double(objectSequence) * 0.6180339887, 1.0);
    return 10.0 * f;
}

Pose Combine(const Pose& a, const Pose& b) {
    return {a.offset + b.offset, a.rotation + b.rotation, a.scale * b.scale, a.alpha * b.alpha};
}

}  // namespace eng::sdl
