#pragma once
// The object under this frame's tap: a point test at the tap's world position
// through the main camera. Empty when there was no tap or nothing is there.
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

inline eng::Object* TappedObject(const eng::World& world) {
    if (!world.input().tap()) return nullptr;
    eng::Collider* hit = world.PointTest(world.ScreenToWorld(world.input().pointer()));
    return hit != nullptr ? &hit->object() : nullptr;
}

}  // namespace game
