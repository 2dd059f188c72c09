#include "game/run/actors/GoToCoinText.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

void GoToCoinText::Step() {
    eng::Object& self = object();
    if (reset) {
        reset = false;
        if (partnerCoin) StartRoutine(EnableCoin());
        // Free of its box, so the flight is in world space.
        self.SetParent(nullptr);
    }
    if (!coinText) return;
    eng::Vec2 label = coinText->position().xy();
    self.SetPosition(eng::Approach(self.position().xy(), label, 6.0f, dt()));
    if (label.y - self.position().y < 0.1f) self.SetActive(false);
}

// The next coin, already marked with reset, sets off when it becomes active.
eng::Routine GoToCoinText::EnableCoin() {
    co_await eng::Wait(0.2);
    if (partnerCoin) partnerCoin->SetActive(true);
}

void RegisterGoToCoinText() {
    eng::Registry::Define<GoToCoinText>("GoToCoinText")
        .Field("coinText", &GoToCoinText::coinText)
        .Field("partnerCoin", &GoToCoinText::partnerCoin)
        .Field("reset", &GoToCoinText::reset);
}

}  // namespace game
