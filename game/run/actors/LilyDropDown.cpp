/*
 * Enters the behaviour in the registry by name, with no fields.
 */
#include "game/run/actors/LilyDropDown.h"

#include "engine/core/Registry.h"

namespace game {

void RegisterLilyDropDown() { eng::Registry::Define<LilyDropDown>("LilyDropDown"); }

}  // namespace game
