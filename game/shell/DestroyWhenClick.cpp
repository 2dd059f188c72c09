/*
 * A tap passes whatever the scene linked to the world's removal, testing the link first because it
 * is dereferenced.
 */
#include "game/shell/DestroyWhenClick.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void DestroyWhenClick::OnTap() {
    if (toDestroy) world().Remove(*toDestroy);
}

void RegisterDestroyWhenClick() {
    eng::Registry::Define<DestroyWhenClick>("DestroyWhenClick").Field("toDestroy", &DestroyWhenClick::toDestroy);
}

}  // namespace game
