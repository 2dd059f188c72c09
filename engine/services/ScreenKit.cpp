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
    Registry::Define<BoardScreen>("BoardScreen");
}

Object& OpenScreen(World& world, const std::string& name, Color backdrop) {
    Object& screen = world.CreateObject(name);
    screen.SetLayer(kScreenLayer);
    if (Camera* cam = world.mainCamera()) screen.SetPosition(cam->object().position().xy());
    // Larger than the view of any phone or window: it is 10 units tall at 9:16
    // and 13 at 9:21.
    AddPicture(screen, "Backdrop", {}, "overlay", {30.0f, 30.0f}, backdrop);
    Collider& blocker = screen.Add<Collider>();
    blocker.box = true;
    blocker.size = {3000.0f, 1200.0f};
    world.SetModal(&screen);
    return screen;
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

Object& AddPicture(Object& parent, const std::string& name, Vec2 at, const std::string& picture, Vec2 scale,
                   Color color) {
    Object& o = parent.world().CreateObject(name, &parent);
    o.SetLocalPosition(at);
    o.SetLocalScale(scale);
    Sprite& sprite = o.Add<Sprite>();
    sprite.picture = picture;
    sprite.color = color;
    return o;
}

TextLabel& AddLabel(Object& parent, const std::string& name, Vec2 at, const std::string& text, float fontSize,
                    Color color) {
    Object& o = parent.world().CreateObject(name, &parent);
    o.SetLocalPosition(at);
    TextLabel& label = o.Add<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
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
