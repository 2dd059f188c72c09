/*
 * A tap requests scene 2, unless disableClick is set: that tap only starts a 0.2 s wait, which
 * then clears the flag.
 */
#include "game/shell/Retry.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void Retry::OnTap() {
    if (disableClick) {
        StartRoutine(EnableBack());
        return;
    }
    world().RequestScene(2);
}

eng::Routine Retry::EnableBack() {
    co_await eng::Wait(0.2);
    disableClick = false;
}

void RegisterRetry() { eng::Registry::Define<Retry>("Retry").Field("disableClick", &Retry::disableClick); }

}  // namespace game
