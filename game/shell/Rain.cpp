#include "game/shell/Rain.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

void Rain::Setup() { StartRoutine(Rainn()); }

// The drop keeps falling while its picture is off; each splash puts it at a new
// place and the pause ends with it back at height 0.
void Rain::Step() {
    if (!myRain) return;
    eng::Object& drop = myRain->object();
    eng::Vec3 p = drop.localPosition();
    eng::Vec2 fallen = eng::MoveToward(p.xy(), eng::Vec2{p.x, p.y - 2.0f}, float(speed) * dt());
    drop.SetLocalPosition(eng::Vec3{fallen.x, fallen.y, 0.0f});
    if (fallen.y >= float(dropIntervals) || !isActive) return;
    if (wave) {
        wave->SetActive(true);
        wave->SetPosition(drop.position());
    }
    drop.SetLocalPosition(eng::Vec3{random().Range(-6.0f, 6.0f), 0.0f, 0.0f});
    StartRoutine(Rainn());
}

// A pause of 1 to 2.8 s with the picture off, then the drop starts again from the top.
eng::Routine Rain::Rainn() {
    if (myRain) myRain->enabled = false;
    isActive = false;
    co_await eng::Wait(random().Range(1.0f, 2.8f));
    if (wave) wave->SetActive(false);
    if (myRain) myRain->enabled = true;
    isActive = true;
    if (myRain) myRain->object().SetLocalPosition(eng::Vec3{random().Range(-4.0f, 4.0f), 0.0f, 0.0f});
}

void RegisterRain() {
    eng::Registry::Define<Rain>("Rain")
        .Field("speed", &Rain::speed)
        .Field("dropIntervals", &Rain::dropIntervals)
        .Field("myRain", &Rain::myRain)
        .Field("wave", &Rain::wave)
        .Field("isActive", &Rain::isActive);
}

}  // namespace game
