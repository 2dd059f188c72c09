#include "game/shell/PlayButton.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/Show.h"
#include "game/progress/Keys.h"

namespace game {

void PlayButton::OnTap() {
    // 99 and above is the plain play button: the run starts in the saved place.
    if (placeIndex <= 98) store().SetInt(keys::PlaceIndex, placeIndex);
    Show(toSetActive, true);
    StartRoutine(DelayLoad());
}

eng::Routine PlayButton::DelayLoad() {
    co_await eng::Wait(0.4);
    world().RequestScene(2);
}

void RegisterPlayButton() {
    eng::Registry::Define<PlayButton>("PlayButton")
        .Field("placeIndex", &PlayButton::placeIndex)
        .Field("toSetActive", &PlayButton::toSetActive);
}

}  // namespace game
