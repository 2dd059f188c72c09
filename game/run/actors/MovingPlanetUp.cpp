/*
 * Enters the marker type in the registry, so templates can name it.
 */
#include "game/run/actors/MovingPlanetUp.h"

#include "engine/core/Registry.h"

namespace game {

void RegisterMovingPlanetUp() { eng::Registry::Define<MovingPlanetUp>("MovingPlanetUp"); }

}  // namespace game
