#include "engine/services/ScreenKit.h"

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/services/BoardScreen.h"
#include "engine/services/VideoClip.h"

namespace eng {

void RegisterScreenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBuiltinTypes();
    Registry::Define<VideoClip>("VideoClip");
    Registry::Define<BoardScreen>("BoardScreen")
        .Field("empty", &BoardScreen::empty)
        .Field("place", &BoardScreen::place)
        .Field("absent", &BoardScreen::absent)
        .Field("fetching", &BoardScreen::fetching)
        .Field("unreachable", &BoardScreen::unreachable)
        .Field("ownBoards", &BoardScreen::ownBoards);
}

Object* OpenScreenFromPrefab(World& world, const std::string& prefab) {
    const Blueprint* blueprint = world.content().Prefab(prefab);
    if (blueprint == nullptr) return nullptr;
    Vec2 at{};
    if (Camera* cam = world.mainCamera()) at = cam->object().position().xy();
    Object& screen = world.Instantiate(*blueprint, Vec3{at.x, at.y, 0.0f});
    world.SetModal(&screen);
    return &screen;
}

void CloseScreen(Object& screen) {
    World& world = screen.world();
    if (world.modal() == &screen) world.SetModal(nullptr);
    world.Remove(screen);
}

void ScreenBehaviour::Step() {
    if (Camera* cam = world().mainCamera()) object().SetPosition(cam->object().position().xy());
    // The tap that opened the screen belongs to the game.
    if (!openedBefore_) {
        openedBefore_ = true;
        return;
    }
    Play();
}

bool ScreenBehaviour::Tapped(const Object& target) const {
    return world().TappedObject() == &target;
}

}  // namespace eng
