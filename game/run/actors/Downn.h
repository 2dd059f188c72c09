#pragma once
// Marks objects in the planet templates. It has no fields and does nothing.
#include "engine/core/Behaviour.h"

namespace game {

class Downn : public eng::Behaviour {};

void RegisterDownn();

}  // namespace game
