#pragma once
// Ripples over a fixed stretch of water: one at random moments somewhere in the
// view, and one wherever the player taps.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class Raindrop : public eng::Behaviour {
public:
    std::vector<eng::ObjectLink> rainDrop;   // the ripple pool, all hidden in the scene; empty
    eng::Link<eng::Camera> cam;              // the view's camera; taps go through the world's main camera

    void Setup() override;
    void Step() override;
    eng::Routine RandomRain();
    eng::Routine DisableRain(eng::ObjectLink ripple);
};

void RegisterRaindrop();

}  // namespace game
