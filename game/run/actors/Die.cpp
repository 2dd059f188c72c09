#include "game/run/actors/Die.h"

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/SharedState.h"
#include "game/Tags.h"
#include "game/run/actors/AttachRocket.h"

namespace game {

void Die::OnTrigger(eng::Collider& other) {
    if (other.object().tag != tags::Player) return;
    Shared(world()).die = true;
    // Only a planet already landed on drops away; one still ahead stays where it is.
    if (att && att->shiftedDown) {
        att->driftDown = true;
        att->driftSpeed = 10.0f;
    }
}

void RegisterDie() { eng::Registry::Define<Die>("Die").Field("att", &Die::att); }

}  // namespace game
