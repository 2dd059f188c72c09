// The landing rules: what happens, in this order, when the player's tadpole
// reaches a planet's orbit object.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/Tags.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "game/run/actors/Expand.h"
#include "game/run/actors/FreeTadpole.h"
#include "game/run/actors/InOut.h"
#include "game/run/actors/MovingPlanet.h"
#include "game/run/actors/RandomPos.h"
#include "game/run/actors/ShufflePos.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

void AttachRocket::LandTadpole(eng::Object& tadpole) {
    ManagerGame* run = man.get();
    if (run == nullptr) return;
    ManagerGame& m = *run;
    CaptureTadpole(tadpole, m);
    AimLandingEase(m);
    CountDownDoubleJump(m);
    RememberPlanetBelow(m);
    PlayLandingSound(ScoreJumpKind(m));
    driftDown = true;
    TurnViewHere(m);
    AddLandingPoint(m);
    UpdateDistanceMeter(m);
    AwaitRingClusterTap(m);
    HoldMoversStill(m);
    StartSpecialOrbit(m);
    HoldShrinkingPlanetLarge();
    ChooseCameraReturn(m);
    WakeLinkedPlanet();
    PlanFirstLandingSlide(m);
    attached = true;
    shiftedDown = true;
    ShowHazard();
    ReleaseFreeTadpoleNearGoal(m);
    if (object().children().size() > 1 && freeTad) freeTad->Catch();  // a free tadpole waits here: caught as by touch
    if (laserForDisplay) laserForDisplay->SetActive(false);
    RestartGuideLine(m);
}

// The tadpole sits on the orbit object's up axis, and the run circles it here.
void AttachRocket::CaptureTadpole(eng::Object& tadpole, ManagerGame& m) {
    eng::Object& orbit = object();
    orbit.SetUp(tadpole.position().xy() - orbit.position().xy());
    tadpole.SetParent(&orbit);
    m.rocketPivot = &orbit;
    m.shootUp = false;
    m.shootUpMove = false;
    m.rocketRotate = true;
    m.localRocketRotate = true;
    m.left = tadpole.position().x < orbit.position().x;
    planet = &tadpole;
}

// The landing ease's targets, by the score before this landing; the largest pads
// always take the largest.
void AttachRocket::AimLandingEase(const ManagerGame& m) {
    scaleUp = true;
    if (m.score <= 10) {
        setScale = 2.15f;
        setPos = 1.2f;
    } else if (m.score <= 20) {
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
}

// A double jump keeps its window for exactly one further landing.
void AttachRocket::CountDownDoubleJump(ManagerGame& m) {
    if (m.doubleJumpInt != 2) m.doubleJump = false;
    --m.doubleJumpInt;
}

// The planet below, which the first landing's slide pushes away.
void AttachRocket::RememberPlanetBelow(const ManagerGame& m) {
    if (m.planetToLookAt) {
        eng::Object* below = m.planetToLookAt->parent();
        skippedPlanet = movingPlanet && below != nullptr ? below->parent() : below;
    } else {
        skippedPlanet.reset();
    }
}

// Skipping one planet scores a double jump, skipping two (or a second double
// jump in a row) a hyper jump; returns the landing clip that goes with it.
std::string AttachRocket::ScoreJumpKind(ManagerGame& m) {
    if (m.hyperJumping) {
        m.hyperJumping = false;  // the landing that ends a hyper jump earns no bonus
        return au1;
    }
    if (mostParent_ == m.topPlanet.get()) {
        m.score += 2;
        m.spawnAnotherPlanet = true;
        StartHyperJump(m);
        m.disableClick = true;
        skippedPlanet = m.secTopPlanet;
        m.hyperJumping = true;
        Trace("TripleJump");
        Celebrate(m, m.tripleText);
        return au3;
    }
    if (mostParent_ == m.secTopPlanet.get()) {
        m.score += 1;
        m.spawnAnotherPlanet = true;
        skippedPlanet = m.thirdTopPlanet;
        if (!m.doubleJump) {
            m.doubleJump = true;
            m.doubleJumpInt = 2;
            return au2;
        }
        StartHyperJump(m);
        m.disableClick = true;
        Trace("DoubleDoubleJump");
        m.hyperJumping = true;
        Celebrate(m, m.doubleText);
        return au3;
    }
    return au1;
}

void AttachRocket::StartHyperJump(ManagerGame& m) {
    m.spawnAnotherAnotherPlanet = true;
    m.hyperJump = true;
    ++m.hyperJumpCount;
    m.doubleJump = false;
    m.doubleJumpInt = 0;
    m.mouseDisable = true;
    if (movingPlanet) movingPlanet->moveSpeed = 0.0f;
}

// Fireworks and the jump's text, put away again by the run's routine.
void AttachRocket::Celebrate(ManagerGame& m, const eng::ObjectLink& text) {
    if (m.firework) m.firework->SetActive(true);
    if (text) text->SetActive(true);
    m.StartRoutine(m.DisableFirworks());
}

void AttachRocket::PlayLandingSound(const std::string& clip) {
    if (!au) return;
    au->clip = clip;
    au->Play();
}

// The view turns to this planet, and a planet landed on for the first time asks
// for the next one.
void AttachRocket::TurnViewHere(ManagerGame& m) {
    eng::Object& orbit = object();
    if (m.planetToLookAt.get() != &orbit) m.spawnPlanet = true;
    if (!dontPlanetLookAt) m.planetToLookAt = &orbit;
    m.mouseDisable = true;
    m.passedTop = false;
}

void AttachRocket::AddLandingPoint(ManagerGame& m) {
    ++m.score;
    if (m.scoreText) m.scoreText->text = std::to_string(m.score);
}

// The meter counts the landings left to the hunt's goal and goes away for the last two.
void AttachRocket::UpdateDistanceMeter(ManagerGame& m) {
    int64_t d = int64_t(m.distance) - m.score;  // taken wide: "Distance" is a saved value
    if (d <= 2) {
        if (m.meter) m.meter->SetActive(false);
        if (m.meterText) m.meterText->object().SetActive(false);
    }
    if (m.meter && m.meter->activeSelf() && d > 2 && m.meterText) m.meterText->text = std::to_string(d);
}

// On a ring cluster the next tap moves the tadpole to the outer ring instead of launching it.
void AttachRocket::AwaitRingClusterTap(ManagerGame& m) {
    eng::Object* cluster = object().parent();
    if (cluster == nullptr || cluster->tag != tags::ManyRing) return;
    manyRings = true;
    m.disbleClickForManyRings = true;
}

// Movers hold still under the tadpole; a land-shuffler starts (not during a hyper jump).
void AttachRocket::HoldMoversStill(const ManagerGame& m) {
    if (shufflePlanet) shufflePlanet->enabled = false;
    if (randomPos) randomPos->enabled = false;
    if (shuffleWhenLand && !m.hyperJump) shuffleWhenLand->enabled = true;
}

// Special orbits (not during a hyper jump); this planet hosts the pattern's routine.
void AttachRocket::StartSpecialOrbit(ManagerGame& m) {
    if (m.hyperJump) return;
    if (specialRotateConfused) {
        if (random().Range(0, 1) == 1) {
            StartRoutine(m.SpecialRotate2());
            m.specialRotate2 = true;
        } else {
            StartRoutine(m.SpecialRotate1());
            m.specialRotate1 = true;
        }
        setScale = 3.1f;
        setPos = 1.8f;
    }
    if (specialRotateSlow) {
        StartRoutine(m.SpecialRotate3());
        m.specialRotate3 = true;
    }
    if (specialRotateFast) {
        StartRoutine(m.SpecialRotate4());
        m.specialRotate4 = true;
        setScale = 3.1f;
        setPos = 1.8f;
    }
}

void AttachRocket::HoldShrinkingPlanetLarge() {
    if (!inOutPlanet) return;
    inOutPlanet->enabled = false;
    if (eng::Object* parent = object().parent()) parent->SetLocalScale(Vec2{2.0f, 2.0f});
}

// Only a shuffling planet lets the camera come back down after it.
void AttachRocket::ChooseCameraReturn(ManagerGame& m) {
    if (shufflePlanet) shufflePlanetBool = true;
    m.allowCamBack = bool(shufflePlanet);
}

void AttachRocket::WakeLinkedPlanet() {
    if (connectedPlanet) connectedPlanet->expand = true;
    if (connectedCol) connectedCol->enabled = true;
}

// The first landing slides the planet down, further at higher scores (after this landing's points).
void AttachRocket::PlanFirstLandingSlide(const ManagerGame& m) {
    if (shiftedDown) return;
    shiftDown = true;
    float drop = m.score <= 10 ? 0.7f : m.score <= 20 ? 1.0f : m.score <= 30 ? 1.3f : 1.6f;
    eng::Object& orbit = object();
    Vec3 at = orbit.parent() != nullptr ? orbit.parent()->position() : orbit.position();
    shiftPos = {at.x, at.y - drop};
}

// The first landing shows a hazard: one of three, maybe mirrored, on a laser
// planet; otherwise the first of the planet's hazards.
void AttachRocket::ShowHazard() {
    if (laserAppeared) return;
    if (!laser) {
        if (!lasers.empty() && lasers[0]) lasers[0]->SetActive(true);
        return;
    }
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
}

// The hunt's goal is near: the spawner releases the free tadpole.
void AttachRocket::ReleaseFreeTadpoleNearGoal(ManagerGame& m) {
    if (m.score + 3 >= m.distance && m.spotted) m.reached = true;
}

// The guide line restarts on this planet.
void AttachRocket::RestartGuideLine(ManagerGame& m) {
    if (!m.line) return;
    m.line->SetActive(false);
    m.line->SetActive(true);
    m.line->SetParent(&object());
    m.line->SetLocalRotation(90.0f);
    m.line->SetLocalPosition(Vec2{0.0f, 0.0f});
}

}  // namespace game
