#include "game/pond/panels/SwipeManager.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

void SwipeManager::Step() {
    if (!characterMenu) return;
    eng::Object& panned = *characterMenu;
    eng::Vec2 view = ViewCentre();
    if (input().tap()) {
        startPos = PointerInWorld();
        yPos = panned.position().y;
        startX = panned.localPosition().x;
        viewAtTouch_ = view;
    }
    if (input().held() && !(startPos == eng::Vec3{})) {
        // Measured as if the view still stood where it was at the touch: when the
        // panned object is the camera itself, the finger's world point would
        // otherwise move with the pan and the view would follow at half speed.
        currentPos = PointerInWorld();
        currentPos.x -= view.x - viewAtTouch_.x;
        xDifference = currentPos.x - startPos.x;
    }
    destination = startX - xDifference;
    if (reset) destination = bottomLimit + 0.1f;
    float target = 0.0f;
    if (backToOri) {
        target = bottomLimit;
    } else if (destination > bottomLimit && destination < upperLimit) {
        target = destination;
    } else if (destination > upperLimit) {
        target = upperLimit;
    } else if (destination < bottomLimit) {
        target = bottomLimit;
    } else {
        return;  // exactly on a limit: the view stays put this frame
    }
    panned.SetLocalPosition(eng::Approach(panned.localPosition(), eng::Vec3{target, yPos, -10.0f}, 10.0f, dt()));
}

eng::Vec2 SwipeManager::ViewCentre() const { return cam ? cam->object().position().xy() : eng::Vec2{}; }

// The pointer's world point at the camera's depth.
eng::Vec3 SwipeManager::PointerInWorld() const {
    eng::Vec2 p = world().ScreenToWorld(input().pointer());
    float depth = cam ? cam->object().position().z : 0.0f;
    return {p.x, p.y, depth};
}

void RegisterSwipeManager() {
    eng::Registry::Define<SwipeManager>("SwipeManager")
        .Field("cam", &SwipeManager::cam)
        .Field("startPos", &SwipeManager::startPos)
        .Field("currentPos", &SwipeManager::currentPos)
        .Field("xDifference", &SwipeManager::xDifference)
        .Field("startX", &SwipeManager::startX)
        .Field("yPos", &SwipeManager::yPos)
        .Field("characterMenu", &SwipeManager::characterMenu)
        .Field("destination", &SwipeManager::destination)
        .Field("reset", &SwipeManager::reset)
        .Field("backToOri", &SwipeManager::backToOri)
        .Field("upperLimit", &SwipeManager::upperLimit)
        .Field("bottomLimit", &SwipeManager::bottomLimit);
}

}  // namespace game
