#include "game/shell/RainDropInGame.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/shell/RipplePool.h"

namespace game {

void RainDropInGame::Setup() { StartRoutine(RandomRain()); }

// One ripple every 0.05 to 1 s around the camera; the loop ends only when the
// shower's object is hidden, which stops the routine.
eng::Routine RainDropInGame::RandomRain() {
    co_await eng::Wait(random().Range(0.05f, 1.0f));
    eng::Vec2 view = cam ? cam->position().xy() : eng::Vec2{};
    if (eng::Object* ripple = ScatterRipple(rainDrop, view, random())) StartRoutine(DisableRain(ripple));
    StartRoutine(RandomRain());
}

eng::Routine RainDropInGame::DisableRain(eng::ObjectLink ripple) {
    co_await eng::Wait(1.1);
    if (ripple) ripple->SetActive(false);
}

void RegisterRainDropInGame() {
    eng::Registry::Define<RainDropInGame>("RainDropInGame")
        .Field("rainDrop", &RainDropInGame::rainDrop)
        .Field("cam", &RainDropInGame::cam);
}

}  // namespace game
