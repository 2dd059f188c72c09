#pragma once
// Turns its object at a steady speed about the view axis, from a slightly random
// start angle.
#include "engine/core/Behaviour.h"

namespace game {

class Rotate : public eng::Behaviour {
public:
    float speed = 0.0f;              // degrees per second, counter-clockwise positive
    bool randomStart = false;        // draw any start angle and a random speed at set-up

    void Setup() override;
    void Step() override;
};

void RegisterRotate();

}  // namespace game
