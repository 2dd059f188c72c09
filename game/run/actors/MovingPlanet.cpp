#include "game/run/actors/MovingPlanet.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

void MovingPlanet::Setup() {
    // Whatever the template held: every moving planet gets its own pace.
    moveSpeed = random().Range(0.5f, 1.8f);
    // The limits are read once; the markers may sink with the planet afterwards.
    if (movingLeft) {
        if (leftCircle) leftLimit = leftCircle->position().x;
        if (rightCircle) rightLimit = rightCircle->position().x;
    } else {
        if (upCircle) upLimit = upCircle->position().y;
        if (downCircle) downLimit = downCircle->position().y;
    }
}

void MovingPlanet::Step() {
    eng::Object& self = object();
    float step = moveSpeed * dt();
    // The direction turns only once a limit is passed, so a planet that starts
    // outside its limits heads back toward them.
    if (movingLeft) {
        self.TranslateSelf({left ? -step : step, 0.0f});
        float x = self.position().x;
        if (x < leftLimit)
            left = false;
        else if (x > rightLimit)
            left = true;
    } else {
        self.TranslateSelf({0.0f, down ? -step : step});
        float y = self.position().y;
        if (y < downLimit)
            down = false;
        else if (y > upLimit)
            down = true;
    }
    if (myOrbit) myOrbit->SetPosition(self.position().xy());
}

void RegisterMovingPlanet() {
    eng::Registry::Define<MovingPlanet>("MovingPlanet")
        .Field("movingLeft", &MovingPlanet::movingLeft)
        .Field("leftCircle", &MovingPlanet::leftCircle)
        .Field("rightCircle", &MovingPlanet::rightCircle)
        .Field("left", &MovingPlanet::left)
        .Field("moveSpeed", &MovingPlanet::moveSpeed)
        .Field("myOrbit", &MovingPlanet::myOrbit)
        .Field("upCircle", &MovingPlanet::upCircle)
        .Field("downCircle", &MovingPlanet::downCircle)
        .Field("down", &MovingPlanet::down);
}

}  // namespace game
