/*
 * A tap hides the linked object; it is no toggle, so a second tap does not show it again.
 */
#include "game/shell/ClickToDisable.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

void ClickToDisable::OnTap() {
    if (toDisable) toDisable->SetActive(false);
}

void RegisterClickToDisable() {
    eng::Registry::Define<ClickToDisable>("ClickToDisable").Field("toDisable", &ClickToDisable::toDisable);
}

}  // namespace game
