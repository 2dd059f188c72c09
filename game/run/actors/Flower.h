#pragma once
// A background flower that drifts slowly up and sideways and bounces sideways on
// every contact.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class Flower : public eng::Behaviour {
public:
    void Setup() override;
    void Step() override;
    void OnTrigger(eng::Collider& other) override;

private:
    eng::Vec2 move{};                // drift along its own axes, tenths of a world unit per second
};

void RegisterFlower();

}  // namespace game
