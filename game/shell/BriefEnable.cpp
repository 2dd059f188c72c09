#include "game/shell/BriefEnable.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

// A request made while an earlier wait runs starts a second wait; the first one
// hides the marker.
void BriefEnable::Step() {
    if (!briefEnable) return;
    briefEnable = false;
    StartRoutine(DelayDisable());
}

eng::Routine BriefEnable::DelayDisable() {
    co_await eng::Wait(0.3);
    object().SetActive(false);
}

void RegisterBriefEnable() {
    eng::Registry::Define<BriefEnable>("BriefEnable").Field("briefEnable", &BriefEnable::briefEnable);
}

}  // namespace game
