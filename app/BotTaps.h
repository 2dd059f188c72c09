#pragma once
// How the bots tap: like a player's finger, at a point of the screen where the
// object can be seen and touched. A point counts only when the engine's own
// point test finds that object's collider there, so nothing in front of it (a
// panel, a tadpole) takes the tap instead.
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace bot {

// A point on screen where a tap reaches `target`; false when there is none (the
// object is hidden, has no enabled collider, is covered or lies off screen).
bool FindTapPoint(const eng::World& world, const eng::Object* target, eng::Vec2& worldPoint);
// Puts a tap at that point into this frame's input; false when there is none.
bool Tap(const eng::World& world, const eng::Object* target, eng::InputState& input);
// A tap at a world point, whatever is there.
void TapAt(const eng::World& world, eng::Vec2 worldPoint, eng::InputState& input);

}  // namespace bot
