#pragma once
// The kind index of one character of the character menu.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class CharacterIndex : public eng::Behaviour {
public:
    int32_t index = 0;                        // kind index into the catalogue
};

void RegisterCharacterIndex();

}  // namespace game
