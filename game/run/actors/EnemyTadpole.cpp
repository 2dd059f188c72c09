#include "game/run/actors/EnemyTadpole.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/SharedState.h"
#include "game/run/ManagerGame.h"

namespace game {

void EnemyTadpole::Setup() {
    if (man) storeCamOffset = man->camOffset;
}

void EnemyTadpole::Step() {
    eng::Object& self = object();
    // A lost run freezes the chaser, whatever AddSpeed adds meanwhile.
    if (Shared(world()).die) followSpeed = 0.0f;
    if (!tadToFollow) return;
    eng::Vec2 at = self.position().xy();
    eng::Vec2 target = tadToFollow->position().xy();

    if (!startCatch) {
        // It waits, quite still, until the player comes within 1 below it or higher.
        if (at.y < target.y + 1.0f) {
            int32_t score = man ? man->score : 0;
            followSpeed = score <= 20 ? 0.3f : score <= 30 ? 0.6f : 1.3f;
            StartRoutine(AddSpeed());
            if (man) man->camOffset = 3.0f;
            startCatch = true;
        }
        return;
    }

    if (target.y > at.y + 10.0f) {
        // Given up: the view goes back to normal and the chaser is ready to be placed again.
        startCatch = false;
        if (man) man->camOffset = storeCamOffset;
        StopAllRoutines();
        self.SetLocalRotation(-90.0f);
        self.SetActive(false);
    }
    direction = target - at;
    self.TranslateSelf({0.0f, followSpeed * dt()});
    self.SetUp(eng::MoveToward(self.up(), direction, turnSpeed * dt()));
}

// Speeds up by 2.6 over the first 10.3 s, turning ever sharper, then slows down
// by 2.4 and stops 17.3 s after the chase began, keeping the last turn speed.
eng::Routine EnemyTadpole::AddSpeed() {
    co_await eng::Wait(0.9);
    for (int i = 0; i < 6; ++i) {
        followSpeed += 0.2f;
        co_await eng::Wait(0.4);
    }
    for (int i = 0; i < 2; ++i) {
        followSpeed += 0.2f;
        co_await eng::Wait(1.0);
    }
    followSpeed += 0.2f;
    turnSpeed = 6.0f;
    co_await eng::Wait(1.0);
    followSpeed += 0.2f;
    turnSpeed = 7.0f;
    co_await eng::Wait(2.0);
    followSpeed += 0.3f;
    turnSpeed = 8.0f;
    co_await eng::Wait(2.0);
    followSpeed += 0.3f;
    turnSpeed = 9.0f;
    co_await eng::Wait(1.0);
    for (int i = 0; i < 6; ++i) {
        followSpeed -= 0.4f;
        co_await eng::Wait(1.0);
    }
    followSpeed = 0.0f;
}

void RegisterEnemyTadpole() {
    eng::Registry::Define<EnemyTadpole>("EnemyTadpole")
        .Field("tadToFollow", &EnemyTadpole::tadToFollow)
        .Field("direction", &EnemyTadpole::direction)
        .Field("jumpSkip", &EnemyTadpole::jumpSkip)
        .Field("startCatch", &EnemyTadpole::startCatch)
        .Field("followSpeed", &EnemyTadpole::followSpeed)
        .Field("turnSpeed", &EnemyTadpole::turnSpeed)
        .Field("storeCamOffset", &EnemyTadpole::storeCamOffset)
        .Field("man", &EnemyTadpole::man);
}

}  // namespace game
