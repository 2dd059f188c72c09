#pragma once
// One falling raindrop: it falls, splashes at a set height, and after a pause
// starts again from a new place at the top.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class Rain : public eng::Behaviour {
public:
    int32_t speed = 0;                       // fall speed, world units per second; 0
    int32_t dropIntervals = 0;               // local height below which the drop splashes; 0
    eng::Link<eng::Sprite> myRain;           // the drop's picture; its object is what falls; empty
    eng::ObjectLink wave;                    // the splash, or empty for none
    bool isActive = false;                   // the drop may splash; false during the pause

    void Setup() override;
    void Step() override;
    eng::Routine Rainn();
};

void RegisterRain();

}  // namespace game
