#include "game/pond/panels/ViewAnchor.h"

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void ViewAnchor::Step() {
    if (eng::Camera* cam = world().mainCamera()) object().SetPosition(cam->object().position());
}

// After the pan has moved the camera this frame.
void RegisterViewAnchor() { eng::Registry::Define<ViewAnchor>("ViewAnchor").Order(100); }

}  // namespace game
