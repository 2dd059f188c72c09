#pragma once
// How the renderer plays the animator clips (engine/core/AnimationClip.h).
#include <cstdint>

#include "engine/core/AnimationClip.h"

namespace eng::sdl {

// Animators started together (a pool made at scene load) would move in lock
// step; each object's clip runs this many seconds ahead, fixed per object.
double PhaseOffset(uint64_t objectSequence);

// Composes two poses, as when an object carries more than one animator.
Pose Combine(const Pose& a, const Pose& b);

}  // namespace eng::sdl
