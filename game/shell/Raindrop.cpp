#include "game/shell/Raindrop.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/shell/RipplePool.h"

namespace game {

void Raindrop::Setup() { StartRoutine(RandomRain()); }

// A tap puts a ripple under the finger, as long as the pool has one free.
void Raindrop::Step() {
    if (!input().tap()) return;
    if (eng::Object* ripple = ShowRippleAt(rainDrop, world().ScreenToWorld(input().pointer()), random()))
        StartRoutine(DisableRain(ripple));
}

// One ripple every 0.05 to 1 s somewhere in the fixed view around the origin.
eng::Routine Raindrop::RandomRain() {
    co_await eng::Wait(random().Range(0.05f, 1.0f));
    if (eng::Object* ripple = ScatterRipple(rainDrop, eng::Vec2{}, random())) StartRoutine(DisableRain(ripple));
    StartRoutine(RandomRain());
}

eng::Routine Raindrop::DisableRain(eng::ObjectLink ripple) {
    co_await eng::Wait(1.1);
    if (ripple) ripple->SetActive(false);
}

void RegisterRaindrop() {
    eng::Registry::Define<Raindrop>("Raindrop").Field("rainDrop", &Raindrop::rainDrop).Field("cam", &Raindrop::cam);
}

}  // namespace game
