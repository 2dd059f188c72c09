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

// A clip: how it poses its object `phase` seconds in, and how it is played.
struct Clip {
    Pose (*pose)(double phase);
    // Plays from the moment its object is shown; other clips run PhaseOffset ahead.
    bool fromShown = false;
    // A swimmer's sway, which its object's child named "Tail" follows (TailSway).
    bool sways = false;
};

// The clip of that name ("swim", "bob", "pulse", "spin", "ripple", "sparkle");
// nullptr for an unknown name, which leaves its object as it is. The draw list
// looks clips up when it is built, not every frame.
const Clip* FindClip(std::string_view name);

// The extra sway of a swimmer's child named "Tail": the head's sway, a little
// wider and lagging behind, so the body reads as a wave.
float TailSway(double phase);

// Animators started together (a pool made at scene load) would move in lock
// step; each object's clip runs this many seconds ahead, fixed per object.
double PhaseOffset(uint64_t objectSequence);

// Composes two poses, as when an object carries more than one animator.
Pose Combine(const Pose& a, const Pose& b);

}  // namespace eng::sdl
