/*
 * Steers one pond creature: Setup places it at a random point, and each Step swims it toward pos,
 * turns it toward direction, and then handles food and growth. Arrival draws a new target, so the
 * wandering never ends. A food drop comes in through fed and foodPos, which Step turns once into a
 * faster trip. Contacts in OnTrigger can replace the target between arrivals, except that
 * disableHit holds off the random change during a rush.
 */
#include "game/pond/Swim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/pond/PondManager.h"

namespace game {

using eng::Vec2;

namespace {
// World units. The panned right edge adds 3 units to the plain one (2.2 to 5.2); the other edges
// stay the same.
constexpr float kSwimLeft = -2.21f, kSwimRight = 2.2f, kSwimRightPanned = 5.2f;
constexpr float kSwimBottom = -4.5f, kSwimTop = 4.5f;
// Doubles as the sign of a rush: Step stores this very constant and on arrival compares for exact
// equality, so both places must use it.
constexpr float kRushSpeed = 1.8f;  // the swim animation's pace while rushing to food
}  // namespace

// A random point of the swim area; it reaches into the panned part of the pond
// once 18 or more tadpoles live there.
Vec2 Swim::RandomTarget() {
    float right = (pondM && pondM->numOfTadpoles > 17) ? kSwimRightPanned : kSwimRight;
    float x = random().Range(kSwimLeft, right);
    float y = random().Range(kSwimBottom, kSwimTop);
    return {x, y};
}

// Turtles skip the lookup, so the code below tests animatorr and trailR before using them.
void Swim::Setup() {
    if (!turtle) {
        eng::Object* look = object().child(0);
        if (look != nullptr) {
            animatorr = eng::Link<eng::Animator>(look->Get<eng::Animator>());
            if (eng::Object* trail = look->child(0)) trailR = eng::Link<eng::Trail>(trail->Get<eng::Trail>());
        }
    }
    object().SetPosition(RandomTarget());
    // The target starts equal to the position, so the first Step already counts as an arrival and
    // draws a real target and direction.
    pos = object().position().xy();
    speed = random().Range(0.5f, 1.0f);
    // Level 3 gives 4; from level 7 on the need stays at 8.
    maxExp = std::min(level + 1, 8);
    if (turtle) StartRoutine(TurtleEffect());
}

void Swim::Step() {
    float dt = this->dt();
    eng::Object& self = object();

    // 1-2. Swim toward the target; arriving in x is enough.
    Vec2 here = eng::MoveToward(self.position().xy(), pos, dt * speed);
    // With a target of (1.0, 3.0), a creature at (0.95, -2.0) has arrived: the x gap is 0.05 and y
    // is not tested.
    self.SetPosition(here);
    if (std::abs(here.x - pos.x) < 0.1f) {
        pos = RandomTarget();
        direction = pos - here;
        speed = random().Range(0.5f, 1.0f);
        if (turtle) {
            speed = random().Range(0.4f, 0.7f);
        } else if (animatorr && animatorr->speed == kRushSpeed) {
            // Arrived at the food.
            if (pondM && pondM->allowPlay) pondM->ate = true;
            animatorr->speed = 1.0f;
            if (trailR) trailR->time = 0.35f;
        }
        // Any arrival ends the rush's hold on contacts, so bumps may redirect the creature again.
        disableHit = false;
    }

    // 3. Turn toward where it swims.
    Vec2 up = eng::Lerp(self.up(), direction, 2.0f * dt);
    // Blending two opposite directions can give a zero vector, for example (0, 1) and (0, -1)
    // halfway. That has no heading, so the old one is kept for this frame.
    if (up.Length() > 1e-6f) self.SetUp(up);

    // 4. Rush to a food drop.
    if (fed) {
        // Runs after the arrival step, so the food replaces a random target drawn in the same
        // frame.
        pos = foodPos;
        direction = foodPos - here;
        // Added to the current speed: 0.7 plus a draw of 0.9 gives 1.6. Arrival draws a fresh
        // speed, which drops the boost.
        speed += random().Range(0.8f, 1.1f);
        if (animatorr) animatorr->speed = kRushSpeed;
        if (trailR) trailR->time = 0.2f;
        // Cleared at once, or the boost would be added again on every frame.
        fed = false;
        disableHit = true;
    }

    // 5. Swell after a level-up, then settle.
    if (grow == 1) {
        eng::Vec3 s = eng::Approach(self.localScale(), eng::Vec3{growSize, growSize, 1.0f}, 10.0f, dt);
        self.SetLocalScale(s);
        // The last bit is snapped to the exact size, so the phase ends cleanly.
        if (growSize - s.x < 0.002f) {
            self.SetLocalScale(eng::Vec3{growSize, growSize, 1.0f});
            grow = 2;
        }
    }
    // Not an else: the frame that finishes swelling already begins settling.
    if (grow == 2) {
        eng::Vec3 s = eng::Approach(self.localScale(), eng::Vec3{growSize2, growSize2, 1.0f}, 15.0f, dt);
        self.SetLocalScale(s);
        if (s.x - growSize2 < 0.003f) {
            self.SetLocalScale(eng::Vec3{growSize2, growSize2, 1.0f});
            grow = 0;
        }
    }
}

void Swim::OnTrigger(eng::Collider& other) {
    Vec2 here = object().position().xy();
    // The touch marker shoos the creature across the pond.
    if (other.object().tag == tags::TouchHitBox) {
        // Mirrors the target through the world origin: (1.5, -2) becomes (-1.5, 2).
        pos = Vec2{-pos.x, -pos.y};
        direction = pos - here;
    }
    // Also reached after the touch marker, so a random target may replace the mirrored one.
    if (random().Range(0, 2) == 0 && !disableHit) {
        pos = RandomTarget();
        direction = pos - here;
    }
}

eng::Routine Swim::StopEffect() {
    co_await eng::Wait(2.0);
    Show(shineAnim, false);
}

// The steps cancel out over a cycle (+0.1, +0.2, -0.2, -0.1), so speed does not drift. If arrival
// draws 0.4 at the peak, the two cuts still leave about 0.1, so the turtle keeps moving forward.
eng::Routine Swim::TurtleEffect() {
    // An endless speed pulse on top of whatever speed was last drawn.
    for (;;) {
        co_await eng::Wait(0.1);
        speed += 0.1f;
        co_await eng::Wait(0.1);
        speed += 0.2f;
        co_await eng::Wait(0.45);
        speed -= 0.2f;
        co_await eng::Wait(0.45);
        speed -= 0.1f;
    }
}

void RegisterSwim() {
    eng::Registry::Define<Swim>("Swim")
        .Field("index", &Swim::index)
        .Field("tadName", &Swim::tadName)
        .Field("mySprite", &Swim::mySprite)
        .Field("myColor", &Swim::myColor)
        .Field("level", &Swim::level)
        .Field("exp", &Swim::exp)
        .Field("maxExp", &Swim::maxExp)
        .Field("whereToPut", &Swim::whereToPut)
        .Field("pos", &Swim::pos)
        .Field("direction", &Swim::direction)
        .Field("speed", &Swim::speed)
        .Field("fed", &Swim::fed)
        .Field("foodPos", &Swim::foodPos)
        .Field("disableHit", &Swim::disableHit)
        .Field("grow", &Swim::grow)
        .Field("growSize", &Swim::growSize)
        .Field("growSize2", &Swim::growSize2)
        .Field("shineAnim", &Swim::shineAnim)
        .Field("leg1", &Swim::leg1)
        .Field("leg2", &Swim::leg2)
        .Field("legAnim", &Swim::legAnim)
        .Field("turtle", &Swim::turtle)
        .Field("animatorr", &Swim::animatorr)
        .Field("trailR", &Swim::trailR)
        .Field("pondM", &Swim::pondM);
}

}  // namespace game
