#pragma once
// Ripples of the run's shower, scattered at random moments over the view around
// the moving camera while the shower's object is active.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class RainDropInGame : public eng::Behaviour {
public:
    std::vector<eng::ObjectLink> rainDrop;   // the ripple pool, all hidden in the scene; empty
    eng::ObjectLink cam;                     // the camera's object the ripples follow; empty: the origin

    void Setup() override;
    eng::Routine RandomRain();
    eng::Routine DisableRain(eng::ObjectLink ripple);
};

void RegisterRainDropInGame();

}  // namespace game
