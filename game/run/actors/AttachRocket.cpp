#include "game/run/actors/AttachRocket.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/Expand.h"
#include "game/run/actors/FreeTadpole.h"
#include "game/run/actors/InOut.h"
#include "game/run/actors/MovingPlanet.h"
#include "game/run/actors/RandomPos.h"
#include "game/run/actors/ShufflePos.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {
// Takes up to `count` free holders from a pool; the walk stops at the next free one.
template <size_t N>
void TakeHolders(const std::vector<eng::ObjectLink>& pool, eng::ObjectLink* (&slots)[N], eng::Object* parent,
                 const Vec3* scale) {
    size_t taken = 0;
    for (auto& holder : pool) {
        if (!holder || holder->activeSelf()) continue;
        if (taken == N) break;
        *slots[taken] = holder->child(0);
        if (scale != nullptr) holder->SetLocalScale(*scale);
        holder->SetActive(true);
        holder->SetParent(parent);
        holder->SetLocalPosition(Vec2{0.0f, 0.0f});
        ++taken;
    }
}

void ApproachLocal(const eng::ObjectLink& o, Vec2 target, float dt) {
    if (!o) return;
    Vec3 p = o->localPosition();
    Vec2 to = eng::Approach(p.xy(), target, 10.0f, dt);
    o->SetLocalPosition(Vec3{to.x, to.y, p.z});
}

Vec2 Scale2(const eng::Object& o) { return {o.localScale().x, o.localScale().y}; }
}  // namespace

void AttachRocket::Setup() {
    eng::Object* parent = object().parent();
    mostParent_ = movingPlanet && parent != nullptr && parent->parent() != nullptr ? parent->parent() : parent;
    if (mostParent_ == nullptr) mostParent_ = &object();
    au = object().Get<eng::AudioSource>();
}

void AttachRocket::Step() {
    ManagerGame* m = man.get();
    if (m == nullptr) return;
    bool tap = input().tap();
    eng::Object* pad = planetParent.get();
    eng::Object* holderParent = object().parent() != nullptr ? object().parent() : &object();

    // 1-3. Pickups handed to this planet.
    if (gotCoins) {
        eng::ObjectLink* slots[3] = {&coin1, &coin2, &coin3};
        Vec3 scale = coinRightSide ? Vec3{-1, -1, 1} : Vec3{1, 1, 1};
        TakeHolders(m->coins, slots, holderParent, &scale);
        gotCoins = false;
    }
    if (gotCorals) {
        eng::ObjectLink* slots[5] = {&coral1, &coral2, &coral3, &coral4, &coral5};
        TakeHolders(m->corals, slots, holderParent, nullptr);
        gotCorals = false;
    }
    if (gotStar) {
        if (m->purpleStar) {
            m->purpleStar->SetActive(true);
            m->purpleStar->SetParent(holderParent);
            m->purpleStar->SetLocalPosition(Vec2{0.0f, 0.0f});
            star = m->purpleStar->child(0);
        }
        gotStar = false;
    }

    // 4. A planet stops moving once the tadpole taps to leave it.
    if (tap && attached) {
        if (shufflePlanet && shufflePlanetBool) shufflePlanet->enabled = false;
        if (shuffleWhenLand) shuffleWhenLand->enabled = false;
        if (movingPlanet) movingPlanet->enabled = false;
    }

    // 5. The ring cluster's first tap eases the tadpole out to the outer ring.
    if (tap && manyRings && !m->hyperJump) {
        scaleUp = true;
        m->mouseDisable = true;
        m->doubleJump = false;
        setPos = 2.12f;
        manyRings = false;
    }

    // 6. The leaving tap pops the pad.
    bool onRings = object().parent() != nullptr && object().parent()->tag == "ManyRing";
    if (tap && attached && !onRings && !scaleUp && pad != nullptr) {
        bounceOut = true;
        bounceOutScale = Scale2(*pad) + Vec2{0.4f, 0.4f};
        StartRoutine(DelayBounceOut());
        attached = false;
    }

    // 7. Pad guard.
    if (pad != nullptr && pad->localScale().x < 0.2f) pad->SetLocalScale(Vec2{1.0f, 1.0f});

    // 8.
    if (scaleUp) LandingEase();

    // 9. Sinking.
    if (driftDown) {
        if (tap) driftDown = false;
        Vec2 down = mostParent_->up() * -1.0f;
        Vec3 p = mostParent_->position();
        float stepLen = driftSpeed * dt();
        mostParent_->SetPosition(Vec3{p.x + down.x * stepLen, p.y + down.y * stepLen, p.z});
        if (collapse && driftSpeed < 2.0f) driftSpeed += 1.45f * dt();
    }

    // 10. Pad pop.
    if (bounceOut && !m->disableClick && !m->mouseDisable && !m->disbleClickForManyRings && bounceOutScale.x != 0.0f &&
        !scaleUp && pad != nullptr) {
        Vec2 s = eng::MoveToward(Scale2(*pad), bounceOutScale, 7.0f * dt());
        pad->SetLocalScale(s);
        if (std::fabs(s.x - bounceOutScale.x) < 0.03f) bounceOut = false;
    }

    // 11.
    if (shiftDown && !movingPlanet && !shufflePlanet && !shuffleWhenLand) Slide();
}

void AttachRocket::LandingEase() {
    ManagerGame* m = man.get();
    eng::Object* pad = planetParent.get();
    float dt = this->dt();
    if (pad != nullptr) pad->SetLocalScale(eng::Approach(Scale2(*pad), Vec2{setScale, setScale}, 10.0f, dt));
    if (planet) {
        // A tadpole that has already left this orbit (a hyper jump's flight detaches
        // it) is no longer eased: pulling its world position toward the radius would
        // hold it down against the flight for ever. The ease then ends at once.
        bool onThisOrbit = planet->parent() == &object();
        Vec3 p = planet->localPosition();
        float y = onThisOrbit ? eng::Approach(p.y, setPos, 10.0f, dt) : setPos;
        if (onThisOrbit) planet->SetLocalPosition(Vec3{p.x, y, p.z});
        if (std::fabs(y - setPos) < 0.02f) {
            if (pad != nullptr) pad->SetLocalScale(Vec2{setScale, setScale});
            scaleUp = false;
            m->mouseDisable = false;
        }
    }
    if (coin1 && coin2 && coin3) {
        float r = (specialRotateFast || specialRotateConfused) ? 2.2f : (smallPad ? 1.3f : 1.9f);
        for (auto* c : {&coin1, &coin2, &coin3}) ApproachLocal(*c, Vec2{r, 0.0f}, dt);
    }
    ApproachLocal(star, Vec2{2.05f, 0.0f}, dt);
    for (auto* r : {&rock1, &rock2, &rock3}) ApproachLocal(*r, Vec2{-1.15f, 0.0f}, dt);
}

void AttachRocket::Slide() {
    ManagerGame* m = man.get();
    if (m->afterHyperJumpNoShiftDown) {
        // A hyper jump's landing planet stays where it is; taps come back shortly.
        shiftDown = false;
        m->afterHyperJumpNoShiftDown = false;
        m->StartRoutine(m->DelayMouseEnable());
    }
    Vec3 p = mostParent_->position();
    Vec2 to = eng::Approach(p.xy(), shiftPos, 7.0f, dt());
    mostParent_->SetPosition(Vec3{to.x, to.y, p.z});
    if (std::fabs(to.y - shiftPos.y) < 0.03f) {
        mostParent_->SetPosition(Vec3{shiftPos.x, shiftPos.y, p.z});
        shiftDown = false;
    }
    // The planet below is pushed out of the way while this one slides in.
    if (skippedPlanet) {
        if (skippedPlanet.get() == object().parent()) {
            skippedPlanet.reset();
        } else if (skippedPlanet->position().y < object().position().y) {
            Vec2 down = skippedPlanet->up() * -1.0f;
            Vec3 s = skippedPlanet->position();
            float len = 10.0f * dt();
            skippedPlanet->SetPosition(Vec3{s.x + down.x * len, s.y + down.y * len, s.z});
        }
    }
}

eng::Routine AttachRocket::DelayBounceOut() {
    co_await eng::Wait(0.05);
    if (bounceOutScale.x != 0.0f && planetParent) {
        bounceOut = true;
        bounceOutScale = Scale2(*planetParent) - Vec2{0.4f, 0.4f};
    }
}

// ------------------------------------------------------------------ landing rules

void AttachRocket::OnTrigger(eng::Collider& other) {
    const std::string& tag = other.object().tag;
    if (tag == "Player") LandTadpole(other.object());
    if (tag == "FreeTadpole") SettleFreeTadpole(other.object());
}

void AttachRocket::LandTadpole(eng::Object& tadpole) {
    ManagerGame* m = man.get();
    if (m == nullptr) return;
    eng::Object& orbit = object();

    // 1. Capture: the tadpole sits on the orbit object's up axis.
    orbit.SetUp(tadpole.position().xy() - orbit.position().xy());
    tadpole.SetParent(&orbit);

    // 2. Hand-over.
    m->rocketPivot = &orbit;
    m->shootUp = false;
    m->shootUpMove = false;
    m->rocketRotate = true;
    m->localRocketRotate = true;
    m->left = tadpole.position().x < orbit.position().x;

    // 3. Landing ease targets, by the score before this landing.
    scaleUp = true;
    if (m->score <= 10) {
        setScale = 2.15f;
        setPos = 1.2f;
    } else if (m->score <= 20) {
        setScale = 2.35f;
        setPos = 1.3f;
    } else {
        setScale = 2.5f;
        setPos = 1.4f;
    }
    if (mostParent_->localScale().x == 1.8f) {
        setScale = 2.5f;
        setPos = 1.4f;
    }
    planet = &tadpole;

    // 4. A double jump keeps its window for exactly one further landing.
    if (m->doubleJumpInt != 2) m->doubleJump = false;
    --m->doubleJumpInt;

    // 5. The planet below.
    if (m->planetToLookAt) {
        eng::Object* below = m->planetToLookAt->parent();
        skippedPlanet = movingPlanet && below != nullptr ? below->parent() : below;
    } else {
        skippedPlanet.reset();
    }

    // 6. Jump kind.
    std::string sound = au1;
    auto startHyperJump = [&] {
        m->spawnAnotherAnotherPlanet = true;
        m->hyperJump = true;
        ++m->hyperJumpCount;
        m->doubleJump = false;
        m->doubleJumpInt = 0;
        m->mouseDisable = true;
        if (movingPlanet) movingPlanet->moveSpeed = 0.0f;
    };
    auto celebrate = [&](eng::ObjectLink& text) {
        if (m->firework) m->firework->SetActive(true);
        if (text) text->SetActive(true);
        m->StartRoutine(m->DisableFirworks());
    };
    if (m->hyperJumping) {
        m->hyperJumping = false;  // the landing that ends a hyper jump earns no bonus
    } else if (mostParent_ == m->topPlanet.get()) {
        m->score += 2;
        m->spawnAnotherPlanet = true;
        startHyperJump();
        m->disableClick = true;
        skippedPlanet = m->secTopPlanet;
        m->hyperJumping = true;
        Trace("TripleJump");
        sound = au3;
        celebrate(m->tripleText);
    } else if (mostParent_ == m->secTopPlanet.get()) {
        m->score += 1;
        m->spawnAnotherPlanet = true;
        if (m->doubleJump) {
            startHyperJump();
            m->disableClick = true;
            Trace("DoubleDoubleJump");
            sound = au3;
            m->hyperJumping = true;
            celebrate(m->doubleText);
        } else {
            m->doubleJump = true;
            m->doubleJumpInt = 2;
            sound = au2;
        }
        skippedPlanet = m->thirdTopPlanet;
    }

    // 7.
    if (au) {
        au->clip = sound;
        au->Play();
    }
    driftDown = true;

    // 8. View and spawning.
    if (m->planetToLookAt.get() != &orbit) m->spawnPlanet = true;
    if (!dontPlanetLookAt) m->planetToLookAt = &orbit;
    m->mouseDisable = true;
    m->passedTop = false;

    // 9. Score.
    ++m->score;
    if (m->scoreText) m->scoreText->text = std::to_string(m->score);

    // 10. Distance meter.
    int64_t d = int64_t(m->distance) - m->score;  // taken wide: "Distance" is a saved value
    if (d <= 2) {
        if (m->meter) m->meter->SetActive(false);
        if (m->meterText) m->meterText->object().SetActive(false);
    }
    if (m->meter && m->meter->activeSelf() && d > 2 && m->meterText) m->meterText->text = std::to_string(d);

    // 11. Ring cluster.
    if (orbit.parent() != nullptr && orbit.parent()->tag == "ManyRing") {
        manyRings = true;
        m->disbleClickForManyRings = true;
    }

    // 12. Movers hold still under the tadpole; a land-shuffler starts.
    if (shufflePlanet) shufflePlanet->enabled = false;
    if (randomPos) randomPos->enabled = false;
    if (shuffleWhenLand && !m->hyperJump) shuffleWhenLand->enabled = true;

    // 13. Special orbits; the first run of each pattern is hosted by this planet.
    if (!m->hyperJump) {
        if (specialRotateConfused) {
            if (random().Range(0, 1) == 1) {
                StartRoutine(m->SpecialRotate2());
                m->specialRotate2 = true;
            } else {
                StartRoutine(m->SpecialRotate1());
                m->specialRotate1 = true;
            }
            setScale = 3.1f;
            setPos = 1.8f;
        }
        if (specialRotateSlow) {
            StartRoutine(m->SpecialRotate3());
            m->specialRotate3 = true;
        }
        if (specialRotateFast) {
            StartRoutine(m->SpecialRotate4());
            m->specialRotate4 = true;
            setScale = 3.1f;
            setPos = 1.8f;
        }
    }

    // 14. A shrinking planet stays large while landed on.
    if (inOutPlanet) {
        inOutPlanet->enabled = false;
        if (orbit.parent() != nullptr) orbit.parent()->SetLocalScale(Vec2{2.0f, 2.0f});
    }

    // 15. Camera return.
    if (shufflePlanet) {
        shufflePlanetBool = true;
        m->allowCamBack = true;
    } else {
        m->allowCamBack = false;
    }

    // 16. Linked object.
    if (connectedPlanet) connectedPlanet->expand = true;
    if (connectedCol) connectedCol->enabled = true;

    // 17. First-landing slide, by the score after this landing.
    if (!shiftedDown) {
        shiftDown = true;
        float drop = m->score <= 10 ? 0.7f : m->score <= 20 ? 1.0f : m->score <= 30 ? 1.3f : 1.6f;
        Vec3 at = orbit.parent() != nullptr ? orbit.parent()->position() : orbit.position();
        shiftPos = {at.x, at.y - drop};
    }

    // 18.
    attached = true;
    shiftedDown = true;

    // 19. Hazards.
    if (!laserAppeared) {
        if (laser) {
            int k = random().Range(0, 5);
            size_t i = size_t(k <= 2 ? k : k - 3);
            if (i < lasers.size() && lasers[i]) {
                lasers[i]->SetActive(true);
                if (k > 2) {
                    Vec3 s = lasers[i]->localScale();
                    lasers[i]->SetLocalScale(Vec3{-s.x, s.y, s.z});
                }
            }
            laserAppeared = true;
        } else if (!lasers.empty() && lasers[0]) {
            lasers[0]->SetActive(true);
        }
    }

    // 20. The hunt's goal is near: the spawner releases the free tadpole.
    if (m->score + 3 >= m->distance && m->spotted) m->reached = true;

    // 21. Catch: the free tadpole waits on this planet.
    if (orbit.children().size() > 1 && freeTad) freeTad->Catch();  // the same catch as by touch

    // 22.
    if (laserForDisplay) laserForDisplay->SetActive(false);

    // 23. The guide line restarts on this planet.
    if (m->line) {
        m->line->SetActive(false);
        m->line->SetActive(true);
        m->line->SetParent(&orbit);
        m->line->SetLocalRotation(90.0f);
        m->line->SetLocalPosition(Vec2{0.0f, 0.0f});
    }
}

void AttachRocket::SettleFreeTadpole(eng::Object& freeTadpole) {
    object().SetUp(freeTadpole.position().xy() - object().position().xy());
    freeTadpole.SetParent(&object());
    if (auto* ft = freeTadpole.Get<FreeTadpole>()) {
        freeTad = ft;
        ft->attached = true;
        ft->turnFirst = true;
        ft->scaleUp = true;
    }
}

void RegisterAttachRocket() {
    eng::Registry::Define<AttachRocket>("AttachRocket")
        .Field("man", &AttachRocket::man)
        .Field("planetParent", &AttachRocket::planetParent)
        .Field("scaleUp", &AttachRocket::scaleUp)
        .Field("setScale", &AttachRocket::setScale)
        .Field("setPos", &AttachRocket::setPos)
        .Field("manyRings", &AttachRocket::manyRings)
        .Field("movingPlanet", &AttachRocket::movingPlanet)
        .Field("shufflePlanet", &AttachRocket::shufflePlanet)
        .Field("inOutPlanet", &AttachRocket::inOutPlanet)
        .Field("specialRotateSlow", &AttachRocket::specialRotateSlow)
        .Field("specialRotateConfused", &AttachRocket::specialRotateConfused)
        .Field("specialRotateFast", &AttachRocket::specialRotateFast)
        .Field("smallPad", &AttachRocket::smallPad)
        .Field("collapse", &AttachRocket::collapse)
        .Field("driftDown", &AttachRocket::driftDown)
        .Field("driftSpeed", &AttachRocket::driftSpeed)
        .Field("dontPlanetLookAt", &AttachRocket::dontPlanetLookAt)
        .Field("attached", &AttachRocket::attached)
        .Field("shiftedDown", &AttachRocket::shiftedDown)
        .Field("bounceOutScale", &AttachRocket::bounceOutScale)
        .Field("shiftPos", &AttachRocket::shiftPos)
        .Field("shiftDown", &AttachRocket::shiftDown)
        .Field("skippedPlanet", &AttachRocket::skippedPlanet)
        .Field("shiftFast", &AttachRocket::shiftFast)
        .Field("laser", &AttachRocket::laser)
        .Field("lasers", &AttachRocket::lasers)
        .Field("gotCoins", &AttachRocket::gotCoins)
        .Field("gotCorals", &AttachRocket::gotCorals)
        .Field("gotStar", &AttachRocket::gotStar)
        .Field("coin1", &AttachRocket::coin1)
        .Field("coin2", &AttachRocket::coin2)
        .Field("coin3", &AttachRocket::coin3)
        .Field("star", &AttachRocket::star)
        .Field("coinRightSide", &AttachRocket::coinRightSide)
        .Field("connectedPlanet", &AttachRocket::connectedPlanet)
        .Field("connectedCol", &AttachRocket::connectedCol)
        .Field("laserAppeared", &AttachRocket::laserAppeared)
        .Field("rock1", &AttachRocket::rock1)
        .Field("rock2", &AttachRocket::rock2)
        .Field("rock3", &AttachRocket::rock3)
        .Field("au1", &AttachRocket::au1)
        .Field("au2", &AttachRocket::au2)
        .Field("au3", &AttachRocket::au3)
        .Field("laserForDisplay", &AttachRocket::laserForDisplay)
        .Field("shuffleWhenLand", &AttachRocket::shuffleWhenLand)
        .Field("randomPos", &AttachRocket::randomPos);
}

}  // namespace game
