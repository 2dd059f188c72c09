#include "game/shell/AnimationClips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AnimationClip.h"

namespace game {
namespace {

using eng::Pose;

// sin of a whole number of cycles per second at time t.
float Wave(double t, double cyclesPerSecond, double lag = 0.0) {
    return float(std::sin(2.0 * double(eng::kPi) * cyclesPerSecond * t - lag));
}

constexpr double kSwimRate = 2.2;     // cycles per second
constexpr float kSwimDegrees = 7.0f;  // sway to each side

Pose SwimPose(double t) {
    Pose p;
    p.rotation = kSwimDegrees * Wave(t, kSwimRate);
    return p;
}

// The tail: the head's sway, a little wider and lagging behind.
float TailSway(double t) { return 1.5f * kSwimDegrees * Wave(t, kSwimRate, 1.2); }

Pose BobPose(double t) {
    Pose p;
    p.offset.y = 0.05f * Wave(t, 0.6);
    return p;
}

Pose PulsePose(double t) {
    Pose p;
    p.scale = 1.0f + 0.05f * Wave(t, 1.0);
    return p;
}

Pose SpinPose(double t) {
    Pose p;
    p.rotation = float(std::fmod(-40.0 * t, 360.0));
    return p;
}

// A ring that spreads and fades over one second from when it was shown.
Pose RipplePose(double t) {
    Pose p;
    float k = float(std::min(t, 1.0));
    p.scale = 0.6f + 0.9f * k;
    p.alpha = 1.0f - k;
    return p;
}

// Two unrelated rates, so the shimmer never looks like a metronome.
Pose SparklePose(double t) {
    Pose p;
    float s = 0.5f * Wave(t, 1.3) + 0.5f * Wave(t, 3.1, 1.0);
    p.alpha = 0.78f + 0.22f * s;
    return p;
}

}  // namespace

void DefineAnimationClips() {
    eng::DefineAnimationClip("swim", {.pose = SwimPose, .swayingChild = "Tail", .childSway = TailSway});
    eng::DefineAnimationClip("bob", {.pose = BobPose});
    eng::DefineAnimationClip("pulse", {.pose = PulsePose});
    eng::DefineAnimationClip("spin", {.pose = SpinPose});
    eng::DefineAnimationClip("ripple", {.pose = RipplePose, .fromShown = true});
    eng::DefineAnimationClip("sparkle", {.pose = SparklePose});
}

}  // namespace game
