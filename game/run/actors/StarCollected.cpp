/*
 * After the pickup, each step eases the star toward its slot, then swaps the two: slot shown, star
 * hidden.
 */
#include "game/run/actors/StarCollected.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

void StarCollected::Step() {
    // A slot index outside the bar leaves the star where it is.
    if (!collected || currentIndex < 0 || size_t(currentIndex) >= stars.size()) return;
    eng::Object* slot = stars[size_t(currentIndex)].get();
    if (slot == nullptr) return;
    eng::Object& self = object();
    // Read afresh each step, so the flight follows a slot that moves.
    eng::Vec2 target = slot->position().xy();
    self.SetPosition(eng::Approach(self.position().xy(), target, 1.5f, dt()));
    eng::Vec2 at = self.position().xy();
    // The easing slows as the gap closes, so being within 0.1 on both axes counts as arrival.
    if (std::abs(at.x - target.x) < 0.1f && std::abs(at.y - target.y) < 0.1f) {
        slot->SetActive(true);
        self.SetActive(false);
    }
}

void RegisterStarCollected() {
    eng::Registry::Define<StarCollected>("StarCollected")
        .Field("collected", &StarCollected::collected)
        .Field("stars", &StarCollected::stars)
        .Field("currentIndex", &StarCollected::currentIndex);
}

}  // namespace game
