#pragma once
// The clips an Animator plays, by name. They are purely visual: the renderer
// poses the animated object's subtree by them when it draws, never changing its
// transform in the world. The engine has none of its own: the game defines its
// clips once, with its types.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

// A change to an object's local transform and opacity, applied when it is drawn.
struct Pose {
    Vec2 offset{};          // world units in the parent's frame; none
    float rotation = 0.0f;  // degrees, counter-clockwise; 0
    float scale = 1.0f;     // factor on the local scale; 1
    float alpha = 1.0f;     // factor on the subtree's opacity; 1
};

struct AnimationClip {
    Pose (*pose)(double phase) = nullptr;  // the pose `phase` seconds in
    // Plays from the moment its object is shown; other clips run a fixed,
    // per-object time ahead, so a pool made at once does not move in step.
    bool fromShown = false;
    // The animated object's child of this name (none when empty) turns by
    // childSway(phase) degrees more than the rest of the subtree.
    std::string swayingChild{};
    float (*childSway)(double phase) = nullptr;
};

// Defines (or redefines) the clip of that name.
void DefineAnimationClip(const std::string& name, AnimationClip clip);
// The clip of that name; nullptr for an unknown one, which leaves its object as it is.
const AnimationClip* FindAnimationClip(std::string_view name);

}  // namespace eng
