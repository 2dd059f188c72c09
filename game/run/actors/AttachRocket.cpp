/*
 * Runs a planet's side of the game frame by frame: handing out pickups, easing the tadpole to its
 * orbit, popping the pad, sinking and sliding. Work is requested through flags. The spawner sets
 * gotStar, the landing rules set scaleUp, driftDown and shiftDown, and Step carries each out over
 * the following frames until it clears the flag. A trigger contact starts the landing rules or
 * settles the free tadpole here. Taps are locked through the run controller's mouseDisable, which
 * the landing sets and the end of the landing ease clears, so the two must stay paired.
 */
#include "game/run/actors/AttachRocket.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/Tags.h"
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
    // An active holder counts as taken by some planet. If the pool has fewer than N free holders,
    // the remaining slots keep their earlier links. The slot receives the holder's first child,
    // not the holder: the holder stays at the parent's origin while LandingEase moves the child
    // outward.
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

// Moves in x and y only and keeps z. An empty link is ignored, so callers need not check whether a
// planet has a star or rocks.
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
    // A moving planet has one more level above the orbit object, so its root is the grandparent;
    // otherwise it is the parent. The fallback to the object itself keeps mostParent_ non-null for
    // the sinking and the slide, which use it unchecked.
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
        // Mirroring the holder by -1 flips the side the coins slide to: a coin eased to local x
        // 1.9 then appears at -1.9.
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
        // The request is cleared even if the run has no star object, so it is not tried again each
        // frame.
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
        // This must come before the leaving tap below, which clears attached in the same frame.
        if (shufflePlanet && shufflePlanetBool) shufflePlanet->enabled = false;
        if (shuffleWhenLand) shuffleWhenLand->enabled = false;
        if (movingPlanet) movingPlanet->enabled = false;
    }

    // 5. The ring cluster's first tap eases the tadpole out to the outer ring.
    if (tap && manyRings && !m->hyperJump) {
        // Restarting the ease with a wider radius carries the tadpole outward. Setting scaleUp
        // here also keeps the same tap from counting as the leaving tap below, and taps stay
        // locked until the ease ends.
        scaleUp = true;
        m->mouseDisable = true;
        m->doubleJump = false;
        setPos = 2.12f;
        manyRings = false;
    }

    // 6. The leaving tap pops the pad.
    bool onRings = object().parent() != nullptr && object().parent()->tag == tags::ManyRing;
    // The pad pops in two stages: it first grows by 0.4, then DelayBounceOut aims it back down. A
    // ring cluster's pad does not pop, nor does one whose landing ease is still running.
    if (tap && attached && !onRings && !scaleUp && pad != nullptr) {
        bounceOut = true;
        bounceOutScale = Scale2(*pad) + Vec2{0.4f, 0.4f};
        StartRoutine(DelayBounceOut());
        attached = false;
    }

    // 7. Pad guard.
    if (pad != nullptr && pad->localScale().x < 0.2f) pad->SetLocalScale(Vec2{1.0f, 1.0f});

    // 8. The landing ease.
    if (scaleUp) LandingEase();

    // 9. Sinking.
    if (driftDown) {
        // The tap ends the sinking from the next frame on; this frame's step is still taken.
        if (tap) driftDown = false;
        // Down is the root's own axis, so a tilted planet sinks along its tilt.
        Vec2 down = mostParent_->up() * -1.0f;
        Vec3 p = mostParent_->position();
        float stepLen = driftSpeed * dt();
        mostParent_->SetPosition(Vec3{p.x + down.x * stepLen, p.y + down.y * stepLen, p.z});
        // Starting from the default 0.05, a collapsing planet passes speed 2 after about 1.3
        // seconds and then sinks evenly.
        if (collapse && driftSpeed < 2.0f) driftSpeed += 1.45f * dt();
    }

    // 10. Pad pop.
    if (bounceOut && !m->disableClick && !m->mouseDisable && !m->disbleClickForManyRings && bounceOutScale.x != 0.0f &&
        !scaleUp && pad != nullptr) {
        // The pop waits while taps are locked or the landing ease runs, because the ease writes
        // the same pad scale.
        Vec2 s = eng::MoveToward(Scale2(*pad), bounceOutScale, 7.0f * dt());
        pad->SetLocalScale(s);
        if (std::fabs(s.x - bounceOutScale.x) < 0.03f) bounceOut = false;
    }

    // 11. The first landing's slide, for planets that do not move by themselves.
    if (shiftDown && !movingPlanet && !shufflePlanet && !shuffleWhenLand) Slide();
}

// Runs each frame while scaleUp is set, and ends when the tadpole is within 0.02 of setPos.
// Targets are read afresh each frame, so StartSpecialOrbit can still widen them after
// AimLandingEase has chosen. Without a landed tadpole the ease does not end.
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
        // For a tadpole that has left, y is set equal to setPos, so the distance test below passes
        // at once and taps are released.
        float y = onThisOrbit ? eng::Approach(p.y, setPos, 10.0f, dt) : setPos;
        if (onThisOrbit) planet->SetLocalPosition(Vec3{p.x, y, p.z});
        if (std::fabs(y - setPos) < 0.02f) {
            if (pad != nullptr) pad->SetLocalScale(Vec2{setScale, setScale});
            scaleUp = false;
            m->mouseDisable = false;
        }
    }
    // Coins move only when all three are present. They go further out on the fast and erratic
    // orbits, whose radius is 1.8, and closer in on small pads. Like the star and rocks, they move
    // only while the ease runs.
    if (coin1 && coin2 && coin3) {
        float r = (specialRotateFast || specialRotateConfused) ? 2.2f : (smallPad ? 1.3f : 1.9f);
        for (auto* c : {&coin1, &coin2, &coin3}) ApproachLocal(*c, Vec2{r, 0.0f}, dt);
    }
    ApproachLocal(star, Vec2{2.05f, 0.0f}, dt);
    // The negative x puts the rocks on the opposite side from the star.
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
    // Only the height is tested, then both axes snap to the target. The exact end position removes
    // what sinking added during the slide.
    if (std::fabs(to.y - shiftPos.y) < 0.03f) {
        mostParent_->SetPosition(Vec3{shiftPos.x, shiftPos.y, p.z});
        shiftDown = false;
    }
    // The planet below is pushed out of the way while this one slides in.
    if (skippedPlanet) {
        // If the remembered planet is this one's own parent, the link is dropped so that the
        // planet does not push itself.
        if (skippedPlanet.get() == object().parent()) {
            skippedPlanet.reset();
        } else if (skippedPlanet->position().y < object().position().y) {
            // The push is along that planet's own down axis at 10 units per second, and lasts only
            // while this slide runs and the other planet is lower.
            Vec2 down = skippedPlanet->up() * -1.0f;
            Vec3 s = skippedPlanet->position();
            float len = 10.0f * dt();
            skippedPlanet->SetPosition(Vec3{s.x + down.x * len, s.y + down.y * len, s.z});
        }
    }
}

// Second stage of the pop. The new target is 0.4 below the scale reached by now: a pad that grew
// from 2.15 to 2.55 returns to 2.15. The pad is checked again after the wait because its link may
// have emptied meanwhile.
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
    if (tag == tags::Player) LandTadpole(other.object());
    if (tag == tags::FreeTadpole) SettleFreeTadpole(other.object());
}

void AttachRocket::SettleFreeTadpole(eng::Object& freeTadpole) {
    // Turn first, then parent: turning the orbit afterwards would swing the tadpole round with it.
    // This way it lies on the orbit's up axis.
    object().SetUp(freeTadpole.position().xy() - object().position().xy());
    freeTadpole.SetParent(&object());
    if (auto* ft = freeTadpole.Get<FreeTadpole>()) {
        // Kept so that LandTadpole can catch the free tadpole when the player lands here.
        freeTad = ft;
        ft->attached = true;
        ft->turnFirst = true;
        ft->scaleUp = true;
    }
}

// Pairs each name with its member. Links the class fills itself are left out: Setup finds au and
// mostParent_, and Step fills the five coral links.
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
