/*
 * A tap raises the shared characterMenuDown flag before it requests scene 1; the type is
 * registered by name.
 */
#include "game/pond/panels/CharacterMenuButton.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/SharedState.h"

namespace game {

void CharacterMenuButton::OnTap() {
    Shared(world()).characterMenuDown = true;
    world().RequestScene(1);
}

void RegisterCharacterMenuButton() { eng::Registry::Define<CharacterMenuButton>("CharacterMenuButton"); }

}  // namespace game
