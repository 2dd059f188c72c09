#include "game/shell/DelayDisable.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void DelayDisable::Setup() { StartRoutine(DelayDis()); }

// Removed, not only hidden: its life is over. Hiding the object within the 0.8 s
// stops the wait with it, and as set-up never runs again the object then stays.
eng::Routine DelayDisable::DelayDis() {
    co_await eng::Wait(0.8);
    world().Remove(object());
}

void RegisterDelayDisable() { eng::Registry::Define<DelayDisable>("DelayDisable"); }

}  // namespace game
