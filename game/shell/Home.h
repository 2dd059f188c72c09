#pragma once
// A button of the run scene that goes back to the pond scene at once.
#include "engine/core/Behaviour.h"

namespace game {

class Home : public eng::Behaviour {
public:
    void OnTap() override;
};

void RegisterHome();

}  // namespace game
