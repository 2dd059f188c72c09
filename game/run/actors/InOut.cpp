#include "game/run/actors/InOut.h"

#include "engine/core/Registry.h"
#include "game/run/actors/ScaleEase.h"

namespace game {

void InOut::Setup() { StartRoutine(Shuffle()); }

void InOut::Step() {
    eng::Object& self = object();
    if (inOut) {
        ApproachScale(self, 0.5f, 15.0f, dt());
        return;
    }
    ApproachScale(self, 2.2f, 15.0f, dt());
    // Landable again only at full size.
    if (SettleScale(self, 2.2f) && CirCol) CirCol->enabled = true;
}

// Flips between shrinking and growing every 1.2 s; the collider goes off the
// moment shrinking starts.
eng::Routine InOut::Shuffle() {
    co_await eng::Wait(1.2);
    inOut = !inOut;
    if (inOut && CirCol) CirCol->enabled = false;
    StartRoutine(Shuffle());
}

void RegisterInOut() { eng::Registry::Define<InOut>("InOut").Field("CirCol", &InOut::CirCol); }

}  // namespace game
