#pragma once
// On a hazard: touching it loses the tadpole, and a planet already landed on
// drops away with it.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class AttachRocket;

class Die : public eng::Behaviour {
public:
    eng::Link<AttachRocket> att;  // the planet this hazard belongs to; empty for none

    void OnTrigger(eng::Collider& other) override;
};

void RegisterDie();

}  // namespace game
