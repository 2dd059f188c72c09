#include "game/pond/panels/StoreManager.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/Tags.h"

namespace game {

namespace {
constexpr float kListX = 0.1f;
constexpr float kPageY[] = {0.0f, 9.33f, 18.4f};  // list y of pages 1 to 3
constexpr eng::Vec2 kSecondPage{2.27f, -0.15f};    // strip position after the first "Next"
constexpr eng::Vec2 kFirstPage{-3.53f, -0.15f};
constexpr float kRate = 5.0f;
constexpr float kArrival = 0.03f;

// Moves an object's world position part of the way to goal at depth 0; true
// once the chosen coordinate is within the arrival tolerance (it is then put exactly).
bool Glide(eng::Object& o, eng::Vec2 goal, float dt, bool onX) {
    eng::Vec2 next = eng::Approach(o.position().xy(), goal, kRate, dt);
    o.SetPosition(eng::Vec3{next.x, next.y, 0.0f});
    float off = onX ? next.x - goal.x : next.y - goal.y;
    if (std::abs(off) >= kArrival) return false;
    o.SetPosition(eng::Vec3{goal.x, goal.y, 0.0f});
    return true;
}
}  // namespace

void StoreManager::Step() {
    if (eng::Object* tapped = world().TappedObject()) {
        const std::string& tag = tapped->tag;
        if (tag == tags::TurtleUp) {
            if (pageNum >= 2) --pageNum;
            GoToPage();
        }
        if (tag == tags::TurtleDown) {
            if (pageNum <= 2) ++pageNum;
            GoToPage();
        }
        if (tag == tags::Next) {
            bool wasFirst = companionPg;
            companionPg = !companionPg;
            parentDestination = wasFirst ? kSecondPage : kFirstPage;
            parentMove = true;
        }
    }
    if (move && Glide(object(), destination, dt(), false)) move = false;
    if (parentMove && storeParent && Glide(*storeParent, parentDestination, dt(), true)) parentMove = false;
}

// A page number outside 1..3 (set from a scene) is clamped for the lookup only.
void StoreManager::GoToPage() {
    int page = pageNum < 1 ? 1 : (pageNum > 3 ? 3 : pageNum);
    destination = {kListX, kPageY[page - 1]};
    move = true;
}

void RegisterStoreManager() {
    eng::Registry::Define<StoreManager>("StoreManager")
        .Field("destination", &StoreManager::destination)
        .Field("pageNum", &StoreManager::pageNum)
        .Field("move", &StoreManager::move)
        .Field("storeParent", &StoreManager::storeParent)
        .Field("companionPg", &StoreManager::companionPg)
        .Field("parentMove", &StoreManager::parentMove)
        .Field("parentDestination", &StoreManager::parentDestination);
}

}  // namespace game
