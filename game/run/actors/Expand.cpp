/*
 * Eases its object's scale toward 1.8 on every step while expand is set, without ever clearing it.
 */
#include "game/run/actors/Expand.h"

#include "engine/core/Registry.h"
#include "game/run/actors/ScaleEase.h"

namespace game {

void Expand::Step() {
    if (expand) ApproachScale(object(), 1.8f, 15.0f, dt());
}

void RegisterExpand() { eng::Registry::Define<Expand>("Expand").Field("expand", &Expand::expand); }

}  // namespace game
