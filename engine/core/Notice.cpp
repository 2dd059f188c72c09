#include "engine/core/Notice.h"

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

// Each scene has its own camera, which may move (the run's follows the
// tadpole) and may show more or less of the world.
void KeepInViewCentre(Object& object) {
    const Camera* camera = object.world().mainCamera();
    if (camera == nullptr) return;
    const Vec3 view = camera->object().position();
    object.SetPosition(Vec3{view.x, view.y, object.position().z});
    const float scale = camera->orthographicSize / 5.0f;
    object.SetLocalScale(Vec3{scale, scale, 1.0f});
}

void Notice::Step() {
    shown_ += dt();
    if (seconds > 0.0f && shown_ >= seconds) {
        world().Remove(object());
        return;
    }
    KeepInViewCentre(object());
}

// The tap that closes the notice is the notice's alone: it neither launches the
// tadpole nor presses what lies under the window.
void Notice::OnTap() {
    world().ConsumeTap();
    world().Remove(object());
}

}  // namespace eng
