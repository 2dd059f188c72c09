#include "engine/sdl/AnimatorPose.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::sdl {

namespace {

// sin of a whole number of cycles per second at time t.
float Wave(double t, double cyclesPerSecond, double lag = 0.0) {
    return float(std::sin(2.0 * double(kPi) * cyclesPerSecond * t - lag));
}

constexpr double kSwimRate = 2.2;     // cycles per second
constexpr float kSwimDegrees = 7.0f;  // sway to each side

}  // namespace

Pose ClipPose(std::string_view clip, double t) {
    Pose p;
    if (clip == "swim") {
        p.rotation = kSwimDegrees * Wave(t, kSwimRate);
    } else if (clip == "bob") {
        p.offset.y = 0.05f * Wave(t, 0.6);
    } else if (clip == "pulse") {
        p.scale = 1.0f + 0.05f * Wave(t, 1.0);
    } else if (clip == "spin") {
        p.rotation = float(std::fmod(-40.0 * t, 360.0));
    } else if (clip == "ripple") {
        // A ring that spreads and fades over one second from when it was shown.
        float k = float(std::min(t, 1.0));
        p.scale = 0.6f + 0.9f * k;
        p.alpha = 1.0f - k;
    } else if (clip == "sparkle") {
        // Two unrelated rates, so the shimmer never looks like a metronome.
        float s = 0.5f * Wave(t, 1.3) + 0.5f * Wave(t, 3.1, 1.0);
        p.alpha = 0.78f + 0.22f * s;
    }
    return p;
}

float TailSway(double t) { return 1.5f * kSwimDegrees * Wave(t, kSwimRate, 1.2); }

double PhaseOffset(uint64_t objectSequence) {
    // Golden-ratio steps spread consecutive objects evenly over ten seconds.
    double f = std::fmod(double(objectSequence) * 0.6180339887, 1.0);
    return 10.0 * f;
}

Pose Combine(const Pose& a, const Pose& b) {
    return {a.offset + b.offset, a.rotation + b.rotation, a.scale * b.scale, a.alpha * b.alpha};
}

}  // namespace eng::sdl
