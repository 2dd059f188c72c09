#include "game/pond/CamLerp.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/Show.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/shell/TitleDown.h"

namespace game {

// The scene holds this disabled; the pond controller enables it on the first pond
// visit of a launch, which is when this set-up runs.
void CamLerp::Setup() {
    pos = {0.0f, -7.47f, -10.0f};  // the splash view
    StartRoutine(StartMove());
}

void CamLerp::Step() {
    eng::Object& cam = object();
    if (input().tap()) {
        speed = 1.7f;
        pos = toPos;  // skipped: the move ends at the pond view on this frame
        cam.SetPosition(pos);
    }
    cam.SetPosition(eng::MoveToward(cam.position(), pos, speed * dt()));
    // Compared with the pond view's height even during the hold, so a pond view
    // placed at the splash height ends the move at once.
    if (std::fabs(cam.position().y - toPos.y) >= 0.03f) return;
    cam.SetPosition(pos);
    ShowObjectOf(down, false);
    // Only a pond of more than 17 tadpoles is wide enough to pan.
    if (swipeMan && man && man->numOfTadpoles > 17) swipeMan->enabled = true;
    world().RemoveComponent(*this);
}

// Holds on the splash view for 3 s, then lets the title drift and heads for the pond.
eng::Routine CamLerp::StartMove() {
    co_await eng::Wait(3.0);
    if (down) down->enabled = true;
    pos = toPos;
}

void RegisterCamLerp() {
    eng::Registry::Define<CamLerp>("CamLerp")
        .Field("toPos", &CamLerp::toPos)
        .Field("pos", &CamLerp::pos)
        .Field("down", &CamLerp::down)
        .Field("swipeMan", &CamLerp::swipeMan)
        .Field("man", &CamLerp::man)
        .Field("speed", &CamLerp::speed);
}

}  // namespace game
