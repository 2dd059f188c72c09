#include "game/run/actors/DetectLimit.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/Tags.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/StarCollected.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

void DetectLimit::Setup() { box = object().Get<eng::Collider>(); }

void DetectLimit::Step() {
    Flight();
    TurnUpright();
}

// The tadpole rises with its collider off until it is just above the planet spawned
// for the landing; switching the collider back on inside that planet's orbit lands it.
// At long frame times the tadpole is upright before DelayJump has read that planet's
// height, so the flight waits for it rather than aim at a height from another jump.
void DetectLimit::Flight() {
    if (!hyperJump || !jumpPosSet) return;
    Vec3 p = object().position();
    Vec2 to = eng::Approach(p.xy(), Vec2{p.x, jumpPos + 0.5f}, 5.0f, dt());
    object().SetPosition(Vec3{to.x, to.y, p.z});
    if (to.y <= jumpPos) return;

    hyperJump = false;
    jumpPosSet = false;
    if (box) box->enabled = true;
    StartRoutine(DelayPassTop());
    rotateSelf = false;
    ManagerGame* m = man.get();
    if (m == nullptr) return;
    m->passedTop = true;
    m->score += 4;
    if (m->scoreText) m->scoreText->text = std::to_string(m->score);
    m->hyperJump = false;
    m->disbleClickForManyRings = false;
    m->specialRotate1 = false;
    m->afterHyperJumpNoShiftDown = true;
}

void DetectLimit::TurnUpright() {
    if (!rotateSelf) return;
    float facing = eng::ApproachAngle(object().localRotation(), 0.0f, 20.0f, dt());
    object().SetLocalRotation(facing);
    // Measured on both sides of upright: turning from the left side ends just under
    // 360 degrees, where the float steps grow too small ever to wrap past it.
    if (std::fabs(eng::DeltaAngle(facing, 0.0f)) >= 0.1f) return;
    object().SetLocalRotation(0.0f);
    hyperJump = true;
    rotateSelf = false;
}

void DetectLimit::OnTrigger(eng::Collider& other) {
    ManagerGame* m = man.get();
    if (m == nullptr) return;
    eng::Object& hit = other.object();
    const std::string& tag = hit.tag;

    if (tag == tags::LimitTop) PassTop();
    if (tag == tags::LimitLeft && m->passedTop && !m->left) PassLeft();
    if (tag == tags::LimitRight && m->passedTop && m->left) m->left = false;
    if (tag == tags::Coin) {
        hit.SetActive(false);
        ++m->coinCount;
        if (coinText) coinText->text = std::to_string(m->coinCount);
        PlaySound(normalCollect, 1.0f);
    }
    if (tag == tags::Star) PickStar(hit);
}

// The top marker: the swing has passed the top. During a hyper jump the circling
// stops here and the tadpole turns upright for the flight.
void DetectLimit::PassTop() {
    ManagerGame& m = *man;
    m.passedTop = true;
    m.checkWithNum = 0;
    if (!m.hyperJump) return;
    jumpPosSet = false;
    StartRoutine(DelayJump());
    if (box) box->enabled = false;
    m.spawnPlanet = true;
    m.spawnAnotherPlanet = true;
    m.planetAfterJumpXPos = object().position().x;
    m.spawnPlanetAfterJump = true;
    m.planetToLookAt = &object();
    m.localRocketRotate = false;
    m.rocketRotate = false;
    rotateSelf = true;
}

// The left marker turns the swing. Meeting it twice without the top marker in
// between means the swing is stuck; turning the orbit back to upright puts the
// tadpole at the top of its planet again.
void DetectLimit::PassLeft() {
    ManagerGame& m = *man;
    ++m.checkWithNum;
    if (m.checkWithNum <= 1) {
        m.left = true;
        return;
    }
    Trace("BUGG");
    eng::Object* orbit = object().parent();
    if (orbit != nullptr && orbit->tag == tags::Orbit) orbit->SetRotation(0.0f);
    m.checkWithNum = 0;
}

void DetectLimit::PickStar(eng::Object& star) {
    ManagerGame& m = *man;
    eng::Store& saved = store();
    int32_t held = saved.GetInt(keys::PurpleStar);
    if (starCollected) {
        // The slots of the stars already held light up; a stored count beyond the
        // bar lights the whole bar.
        auto& slots = starCollected->stars;
        for (int32_t i = 0; i < held && size_t(i) < slots.size(); ++i)
            if (slots[size_t(i)]) slots[size_t(i)]->SetActive(true);
    }
    int32_t now = AddToKey(saved, keys::PurpleStar, 1);
    if (starCollected) starCollected->currentIndex = now - 1;
    // As a child of the view the star keeps its place on screen while it flies to its slot.
    star.SetParent(nullptr);
    star.SetParent(cam.get());
    if (starCollected) starCollected->collected = true;
    if (starParent) starParent->SetActive(true);
    StartRoutine(DelayCloseStar());
    m.caughtStar = true;
    if (m.starText) m.starText->text = m.StarText();
    PlaySound(specialCollect, 1.0f);
}

void DetectLimit::PlaySound(const std::string& clip, float pitch) {
    if (!au) return;
    au->pitch = pitch;
    au->clip = clip;
    au->Play();
}

// ------------------------------------------------------------------ timed routines

eng::Routine DetectLimit::DelayJump() {
    co_await eng::Wait(0.1);
    if (man && man->toLandAfterHyper) jumpPos = man->toLandAfterHyper->position().y + 0.5f;
    jumpPosSet = true;
    co_await eng::Wait(0.1);
    object().SetParent(nullptr);
    co_await eng::Wait(0.1);
    if (man) {
        // Two more planets above the one the flight lands on.
        man->spawnPlanet = true;
        man->spawnAnotherPlanet = true;
    }
    PlaySound(zap, 1.6f);
}

eng::Routine DetectLimit::DelayCloseStar() {
    co_await eng::Wait(6.0);
    if (starParent) starParent->SetActive(false);
}

eng::Routine DetectLimit::DelayPassTop() {
    co_await eng::Wait(0.2);
    if (man) man->passedTop = true;
}

void RegisterDetectLimit() {
    eng::Registry::Define<DetectLimit>("DetectLimit")
        .Field("man", &DetectLimit::man)
        .Field("coinText", &DetectLimit::coinText)
        .Field("starCollected", &DetectLimit::starCollected)
        .Field("starParent", &DetectLimit::starParent)
        .Field("cam", &DetectLimit::cam)
        .Field("au", &DetectLimit::au)
        .Field("specialCollect", &DetectLimit::specialCollect)
        .Field("normalCollect", &DetectLimit::normalCollect)
        .Field("zap", &DetectLimit::zap);
}

}  // namespace game
