#include "game/shell/ScreenResizer.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/pond/CamLerp.h"

namespace game {

void ScreenResizer::Setup() {
    eng::Vec2 screen = world().screenSize;
    double aspect = screen.y > 0.0f ? double(screen.x) / double(screen.y) : 0.0;
    char line[48];
    std::snprintf(line, sizeof line, "screen aspect %.4f", aspect);
    Trace(line);
    // 0.51 and wider is an ordinary phone: the scene's framing stands.
    if (screen.y <= 0.0f || aspect >= 0.51) return;

    if (cam) cam->orthographicSize += 0.4f;
    eng::Object& self = object();
    if (shiftDown) {
        eng::Vec3 p = self.position();
        self.SetPosition(eng::Vec3{p.x, p.y - 0.2f, -10.0f});
    }
    // Read after the shift, so with shiftDown the move ends 0.4 below the scene's view.
    if (camLerp) {
        eng::Vec3 p = self.position();
        camLerp->toPos = {p.x, p.y - 0.2f, -10.0f};
    }
    if (leftLimit) {
        leftLimit->SetLocalPosition(eng::Vec3{-3.53f, 0.58f, 9.76f});
        if (rightLimit) rightLimit->SetLocalPosition(eng::Vec3{3.49f, 0.58f, 9.76f});
    }
}

// Before the pond controller's set-up moves the camera to the splash view.
void RegisterScreenResizer() {
    eng::Registry::Define<ScreenResizer>("ScreenResizer")
        .Order(-50)
        .Field("cam", &ScreenResizer::cam)
        .Field("shiftDown", &ScreenResizer::shiftDown)
        .Field("leftLimit", &ScreenResizer::leftLimit)
        .Field("rightLimit", &ScreenResizer::rightLimit)
        .Field("camLerp", &ScreenResizer::camLerp);
}

}  // namespace game
