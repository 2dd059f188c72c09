/*
 * A tap requests scene 1 directly, with no wait and nothing saved.
 */
#include "game/shell/Home.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void Home::OnTap() { world().RequestScene(1); }

void RegisterHome() { eng::Registry::Define<Home>("Home"); }

}  // namespace game
