#include "game/run/actors/RandomPos.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/run/actors/ScaleEase.h"

namespace game {

void RandomPos::Setup() { StartRoutine(Shuffle()); }

void RandomPos::Step() {
    eng::Object& self = object();
    if (inOut) {
        ApproachScale(self, 0.3f, 20.0f, dt());
        // Fully shrunk: jump sideways while it is too small to notice, then grow back.
        if (SettleScale(self, 0.3f)) {
            self.SetPosition(eng::Vec2{random().Range(-2.2f, 2.2f), self.position().y});
            inOut = false;
        }
        return;
    }
    ApproachScale(self, 2.2f, 20.0f, dt());
    if (SettleScale(self, 2.2f) && CirCol) CirCol->enabled = true;
}

// Every 1.7 s the planet starts to shrink and cannot be landed on until it is
// full size again.
eng::Routine RandomPos::Shuffle() {
    co_await eng::Wait(1.7);
    inOut = true;
    if (CirCol) CirCol->enabled = false;
    StartRoutine(Shuffle());
}

void RegisterRandomPos() {
    eng::Registry::Define<RandomPos>("RandomPos")
        .Field("inOut", &RandomPos::inOut)
        .Field("CirCol", &RandomPos::CirCol);
}

}  // namespace game
