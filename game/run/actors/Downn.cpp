/*
 * Registers a field-less marker behaviour under its name in the registry.
 */
#include "game/run/actors/Downn.h"

#include "engine/core/Registry.h"

namespace game {

void RegisterDownn() { eng::Registry::Define<Downn>("Downn"); }

}  // namespace game
