/*
 * Resets two registered fields when a collider whose object is tagged as an orbit touches it.
 */
#include "game/run/actors/ExpandUntilTouch.h"

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/Tags.h"

namespace game {

void ExpandUntilTouch::OnTrigger(eng::Collider& other) {
    // A contact with any other tag leaves both fields as they were.
    if (other.object().tag != tags::Orbit) return;
    extend = false;
    length = 0.0f;
}

void RegisterExpandUntilTouch() {
    eng::Registry::Define<ExpandUntilTouch>("ExpandUntilTouch")
        .Field("extend", &ExpandUntilTouch::extend)
        .Field("length", &ExpandUntilTouch::length);
}

}  // namespace game
