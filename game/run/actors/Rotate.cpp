/*
 * Draws the start angle once at set-up, then turns the object a little on each step.
 */
#include "game/run/actors/Rotate.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

void Rotate::Setup() {
    eng::Object& self = object();
    self.SetLocalRotation(float(random().Range(-30, 39)));
    if (randomStart) {
        // Replaces the narrower angle set just above.
        self.SetLocalRotation(float(random().Range(-30, 339)));
        // One of -8, -6, ..., 6: a speed of 0 leaves the object still.
        speed = 2.0f * float(random().Range(-4, 3));
    }
}

// Scaled by frame time: at speed 6, half a second turns 3 degrees.
void Rotate::Step() { object().Rotate(speed * dt()); }

void RegisterRotate() {
    eng::Registry::Define<Rotate>("Rotate")
        .Field("speed", &Rotate::speed)
        .Field("randomStart", &Rotate::randomStart);
}

}  // namespace game
