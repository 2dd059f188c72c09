#include "engine/core/PauseCard.h"

#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

void PauseCard::Step() { KeepInViewCentre(object()); }

// The tap that goes on is the card's alone: nothing of the game hears it.
void PauseCard::OnTap() {
    world().ConsumeTap();
    world().Resume();
}

}  // namespace eng
