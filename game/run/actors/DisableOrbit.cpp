#include "game/run/actors/DisableOrbit.h"

#include <initializer_list>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Tags.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "game/run/actors/ShufflePos.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {
// Puts a placed pickup back into its pool: the holder goes free (inactive, no
// parent) with the pickup shown again inside it, since a collected one was hidden.
void ReturnToPool(eng::ObjectLink& pickup) {
    if (!pickup) return;
    pickup->SetLocalPosition(Vec2{0.87f, 0.0f});
    eng::Object* holder = pickup->parent();
    if (holder != nullptr) holder->SetParent(nullptr);
    pickup->SetActive(true);
    if (holder != nullptr) holder->SetActive(false);
    pickup.reset();
}
}  // namespace

void DisableOrbit::OnTrigger(eng::Collider& other) {
    eng::Object& hit = other.object();
    const std::string& tag = hit.tag;
    if (tag == tags::Orbit) RecyclePlanet(hit);
    if (tag == tags::WaterPattern) {
        Vec3 p = hit.localPosition();
        hit.SetLocalPosition(Vec3{p.x, p.y + 22.26f, p.z});
    }
    if (tag == tags::Flower) {
        Vec3 p = hit.position();
        hit.SetPosition(Vec3{random().Range(-2.0f, 2.1f), p.y + 22.26f, p.z});
    }
    if (tag == tags::Line) world().Remove(hit);
}

void DisableOrbit::RecyclePlanet(eng::Object& orbit) {
    // The tadpole (or a free tadpole not yet caught) is still on a planet that left the view.
    if (!orbit.children().empty()) Shared(world()).die = true;

    // A mover sits between the root and the orbit object on moving planets.
    eng::Object* root = orbit.parent();
    if (root == nullptr) root = &orbit;
    if (root->parent() != nullptr) root = root->parent();
    root->SetActive(false);

    for (size_t i = 0; i < planetToRecognize.size(); ++i) {
        if (planetToRecognize[i].get() != root) continue;
        if (i < attachScript.size() && attachScript[i]) ResetForReuse(*attachScript[i]);
        return;
    }
    // A planet cloned for a single use is switched off for good. Once nothing from
    // the scene rides on it (a coin holder, the star, the tadpole), nothing can reach
    // it any more, so it is removed: a long run does not pile up dead planets.
    if (HoldsSceneObjects(*root, root->sequence())) return;
    // The markers a shuffler left in the water belong to this planet too.
    if (auto* shuffle = root->Get<ShufflePos>())
        for (auto* marker : {&shuffle->leftCircle, &shuffle->rightCircle, &shuffle->thirdCircle})
            if (*marker && (*marker)->parent() == nullptr) world().Remove(**marker);
    world().Remove(*root);
}

// Scene objects were all created before any clone, so they have lower sequences.
bool DisableOrbit::HoldsSceneObjects(const eng::Object& o, uint64_t cloneSequence) {
    if (o.sequence() < cloneSequence) return true;
    for (const eng::Object* child : o.children())
        if (HoldsSceneObjects(*child, cloneSequence)) return true;
    return false;
}

// Back to the waiting state. driftSpeed, laserAppeared and the star link are kept:
// a planet once dropped by a hazard, or one that collapsed, keeps its speed.
void DisableOrbit::ResetForReuse(AttachRocket& planet) {
    if (planet.planetParent) planet.planetParent->SetLocalScale(Vec2{1.0f, 1.0f});
    if (planet.coin1)
        for (auto* coin : {&planet.coin1, &planet.coin2, &planet.coin3}) ReturnToPool(*coin);
    if (planet.coral1)
        for (auto* coral : {&planet.coral1, &planet.coral2, &planet.coral3, &planet.coral4, &planet.coral5})
            ReturnToPool(*coral);

    // Coins on about one planet in three; two coin planets in a row use opposite sides.
    if (random().Range(0, 2) == 0) {
        planet.gotCoins = true;
        coinRightSide = !coinRightSide;
    } else {
        planet.gotCoins = false;
        coinRightSide = false;
    }
    planet.coinRightSide = coinRightSide;

    planet.gotStar = false;
    planet.shiftDown = false;
    planet.shiftedDown = false;
    planet.attached = false;
    planet.driftDown = false;
    planet.bounceOutScale = Vec2{};
    planet.shiftPos = Vec2{};
    planet.setPos = 0.0f;
    planet.setScale = 0.0f;
    planet.skippedPlanet.reset();
}

void RegisterDisableOrbit() {
    eng::Registry::Define<DisableOrbit>("DisableOrbit")
        .Field("planetToRecognize", &DisableOrbit::planetToRecognize)
        .Field("attachScript", &DisableOrbit::attachScript)
        .Field("man", &DisableOrbit::man);
}

}  // namespace game
