#pragma once
// Gives its object a life of 0.8 s from its first activation, then removes it.
#include "engine/core/Behaviour.h"

namespace game {

class DelayDisable : public eng::Behaviour {
public:
    void Setup() override;
    eng::Routine DelayDis();
};

void RegisterDelayDisable();

}  // namespace game
