/*
 * Registers CharacterIndex and its index field by name with the engine.
 */
#include "game/pond/panels/CharacterIndex.h"

#include "engine/core/Registry.h"

namespace game {

void RegisterCharacterIndex() { eng::Registry::Define<CharacterIndex>("CharacterIndex").Field("index", &CharacterIndex::index); }

}  // namespace game
