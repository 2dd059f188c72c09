#pragma once
// A button that opens the pond with the character menu coming down, so the
// player can choose a runner (the run's end window carries one).
#include "engine/core/Behaviour.h"

namespace game {

class CharacterMenuButton : public eng::Behaviour {
public:
    void OnTap() override;
};

void RegisterCharacterMenuButton();

}  // namespace game
