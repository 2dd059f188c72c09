#pragma once
// A chaser placed beside a planet: it waits until the player's tadpole comes up to
// it, then follows, speeding up on a schedule and slowing to a stop, and gives up
// once the player is more than 10 units above it.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class ManagerGame;

class EnemyTadpole : public eng::Behaviour {
public:
    eng::ObjectLink tadToFollow;     // the object it chases (the player's tadpole)
    eng::Vec2 direction{};           // from itself to tadToFollow
    bool jumpSkip = false;           // unused
    bool startCatch = false;         // the chase is running
    float followSpeed = 2.0f;        // forward speed, world units per second
    float turnSpeed = 5.0f;          // how fast it turns toward the target
    float storeCamOffset = 0.0f;     // the run controller's camOffset before the chase
    eng::Link<ManagerGame> man;      // the run controller

    void Setup() override;
    void Step() override;
    eng::Routine AddSpeed();
};

void RegisterEnemyTadpole();

}  // namespace game
