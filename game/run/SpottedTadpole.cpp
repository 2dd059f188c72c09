#include "game/run/SpottedTadpole.h"

#include "engine/core/Registry.h"
#include "game/run/ManagerGame.h"

namespace game {

void SpottedTadpole::OnTap() {
    if (!man) return;
    man->spottedBoxOpen = false;
    man->goDown = 3;  // the run controller slides the hunt window out and enables taps
}

void RegisterSpottedTadpole() {
    eng::Registry::Define<SpottedTadpole>("SpottedTadpole").Field("man", &SpottedTadpole::man);
}

}  // namespace game
