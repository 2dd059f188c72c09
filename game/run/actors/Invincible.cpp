#include "game/run/actors/Invincible.h"

#include "engine/core/Registry.h"

namespace game {

void Invincible::Step() {
    if (startInvi) {
        // A new revive restarts the cycle from its first wait.
        StopAllRoutines();
        StartRoutine(ColorChange());
        startInvi = false;
    }
    if (tadHead) tadHead->color = eng::Approach(tadHead->color, colorDestination, 10.0f, dt());
    if (trail) trail->endColor = eng::Approach(trail->endColor, colorDestination, 10.0f, dt());
}

// Red, blue, green and yellow, 0.1 s each, round and round. The routine keeps
// running after the run controller disables this behaviour; only the colours it
// sets are then no longer applied.
eng::Routine Invincible::ColorChange() {
    co_await eng::Wait(0.1);
    colorDestination = {1.0f, 0.0f, 0.0f, 1.0f};
    co_await eng::Wait(0.1);
    colorDestination = {0.0f, 0.0f, 1.0f, 1.0f};
    co_await eng::Wait(0.1);
    colorDestination = {0.0f, 1.0f, 0.0f, 1.0f};
    co_await eng::Wait(0.1);
    colorDestination = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    StartRoutine(ColorChange());
}

void RegisterInvincible() {
    eng::Registry::Define<Invincible>("Invincible")
        .Field("tadHead", &Invincible::tadHead)
        .Field("trail", &Invincible::trail)
        .Field("startInvi", &Invincible::startInvi);
}

}  // namespace game
