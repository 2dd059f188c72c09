#pragma once
// Clears its own extend and length when it touches an orbit. Nothing reads them,
// so it has no effect on play; templates still carry it.
#include "engine/core/Behaviour.h"

namespace game {

class ExpandUntilTouch : public eng::Behaviour {
public:
    bool extend = false;             // nothing reads it; cleared on touching an orbit
    float length = 0.0f;             // nothing reads it; set to 0 on touching an orbit

    void OnTrigger(eng::Collider& other) override;
};

void RegisterExpandUntilTouch();

}  // namespace game
