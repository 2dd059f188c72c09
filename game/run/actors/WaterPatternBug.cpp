#include "game/run/actors/WaterPatternBug.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

void WaterPatternBug::Step() {
    if (!cam) return;
    eng::Object& self = object();
    float viewY = cam->position().y;
    // Slow on purpose: the pattern creeps after the view rather than jumping.
    if (viewY > self.position().y + 5.0f)
        self.SetPosition(eng::Approach(self.position().xy(), eng::Vec2{0.0f, viewY}, 0.1f, dt()));
}

void RegisterWaterPatternBug() {
    eng::Registry::Define<WaterPatternBug>("WaterPatternBug").Field("cam", &WaterPatternBug::cam);
}

}  // namespace game
