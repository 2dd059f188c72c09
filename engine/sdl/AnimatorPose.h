#pragma once
// The procedural clips an Animator plays. They are purely visual: they change how
// the animated object's subtree is drawn, never its transform in the world.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace eng::sdl {

// A change to an object's local transform and opacity, applied when it is drawn.
struct Pose {
    Vec2 offset{};          // world units in the parent's frame; none
    float rotation = 0.0f;  // degrees, counter-clockwise; 0
    float scale = 1.0f;     // factor on the local scale; 1
    float alpha = 1.0f;     // factor on the subtree's opacity; 1
};

// The pose of a clip ("swim", "bob", "pulse", "spin", "ripple", "sparkle") after `phase`
// seconds; an unknown clip leaves the object as it is.
Pose ClipPose(std::string_view clip, double phase);

// The extra sway of a swimmer's child named "Tail": the head's sway, a little
// wider and lagging behind, so the body reads as a wave.
float TailSway(double phase);

// Animators started together (a pool made at scene load) would move in lock
// step; each object's clip runs this many seconds ahead, fixed per object.
double PhaseOffset(uint64_t objectSequence);

// Composes two poses, as when an object carries more than one animator.
Pose Combine(const Pose& a, const Pose& b);

}  // namespace eng::sdl
