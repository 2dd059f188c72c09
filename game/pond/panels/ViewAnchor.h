#pragma once
// Keeps its object on the main camera, so panels laid out in view coordinates
// (the tadpole info panel) stay on screen while the pond view is panned.
#include "engine/core/Behaviour.h"

namespace game {

class ViewAnchor : public eng::Behaviour {
public:
    void Setup() override { Step(); }
    void Step() override;
};

void RegisterViewAnchor();

}  // namespace game
