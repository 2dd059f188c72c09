#pragma once
// Moves its object at a constant speed between two marker limits, horizontally or
// vertically, and keeps the orbit object on it.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class MovingPlanet : public eng::Behaviour {
public:
    bool movingLeft = false;         // true: horizontal; false: vertical
    eng::ObjectLink leftCircle, rightCircle;  // horizontal limit markers
    bool left = false;               // current horizontal direction (scene value: the first)
    float moveSpeed = 0.0f;          // world units per second, drawn at set-up
    eng::ObjectLink myOrbit;         // the orbit object kept on this object
    eng::ObjectLink upCircle, downCircle;  // vertical limit markers
    bool down = false;               // current vertical direction (scene value: the first)

    void Setup() override;
    void Step() override;

private:
    float leftLimit = 0.0f, rightLimit = 0.0f, upLimit = 0.0f, downLimit = 0.0f;  // world limits
};

void RegisterMovingPlanet();

}  // namespace game
