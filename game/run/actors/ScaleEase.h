#pragma once
// Scale easing shared by the planet drivers that grow and shrink their object.
// Only x and y are eased; z is left as the template set it.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// The object's local scale approaches (target, target) at the given rate.
inline void ApproachScale(eng::Object& object, float target, float rate, float dt) {
    eng::Vec3 s = object.localScale();
    object.SetLocalScale(eng::Approach(eng::Vec2{s.x, s.y}, eng::Vec2{target, target}, rate, dt));
}

// Once the x scale is within 0.05 of target, snaps the scale to exactly
// (target, target) and returns true; an approach alone would never arrive.
inline bool SettleScale(eng::Object& object, float target) {
    if (std::abs(object.localScale().x - target) >= 0.05f) return false;
    object.SetLocalScale(eng::Vec2{target, target});
    return true;
}

}  // namespace game
