#pragma once
// Marks an upward-moving planet template; the movement itself is a MovingPlanet
// with movingLeft false. It has no fields and does nothing.
#include "engine/core/Behaviour.h"

namespace game {

class MovingPlanetUp : public eng::Behaviour {};

void RegisterMovingPlanetUp();

}  // namespace game
