#pragma once
// One per planet, on its orbit object: the planet's state with respect to the
// player's tadpole (landed or not, the orbit radius, the pad, its pickups, sinking,
// the slide after the first landing) and the landing rules when a tadpole arrives.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class ManagerGame;
class MovingPlanet;
class ShufflePos;
class InOut;
class RandomPos;
class Expand;
class FreeTadpole;

class AttachRocket : public eng::Behaviour {
public:
    eng::Link<ManagerGame> man;            // the run controller
    eng::ObjectLink planetParent;          // the pad object
    bool scaleUp = false;                  // the landing ease is running
    float setScale = 0.0f;                 // pad scale the landing ease aims at
    float setPos = 0.0f;                   // orbit radius the ease aims at, orbit-local units
    bool manyRings = false;                // the ring cluster's first tap is still to come
    eng::Link<MovingPlanet> movingPlanet;  // the planet's mover, or empty
    eng::Link<ShufflePos> shufflePlanet;   // a shuffler that runs from the start, or empty
    eng::Link<InOut> inOutPlanet;          // shrink-and-grow driver, or empty
    bool specialRotateSlow = false;        // landing slows the orbit
    bool specialRotateConfused = false;    // landing makes the orbit erratic
    bool specialRotateFast = false;        // landing speeds the orbit up
    bool smallPad = false;                 // coins sit closer
    bool collapse = false;                 // sinking speeds up
    bool driftDown = false;                // the planet is sinking
    float driftSpeed = 0.05f;              // sinking speed, world units per second
    bool dontPlanetLookAt = false;         // a landing here does not move the view's target
    bool attached = false;                 // the tadpole sits on this planet
    bool shiftedDown = false;              // the first landing has happened
    eng::Vec2 bounceOutScale{};            // pad scale the pop aims at; x = 0 means no pop
    eng::Vec2 shiftPos{};                  // world position the root slides to
    bool shiftDown = false;                // the slide is running
    eng::ObjectLink skippedPlanet;         // the planet below, pushed away during the slide
    bool shiftFast = false;                // unused
    bool laser = false;                    // the first landing shows one of three hazards
    std::vector<eng::ObjectLink> lasers;   // hazard objects of this planet
    std::vector<eng::ObjectLink> freeTadpoles;  // unused
    bool gotCoins = false;                 // place three coins next frame
    bool gotCorals = false;                // place five corals next frame
    bool gotStar = false;                  // place the purple star next frame
    eng::ObjectLink coin1, coin2, coin3;   // the placed coins
    eng::ObjectLink coral1, coral2, coral3, coral4, coral5;
    eng::ObjectLink star;                  // the placed purple star
    bool coinRightSide = false;            // coins mirrored to the other side
    eng::Link<Expand> connectedPlanet;     // grows when this planet is landed on, or empty
    eng::Link<eng::Collider> connectedCol; // enabled when this planet is landed on, or empty
    bool laserAppeared = false;            // the hazard has been shown
    eng::ObjectLink rock1, rock2, rock3;   // rocks that slide out on landing, or empty
    eng::Link<eng::AudioSource> au;        // the landing sound source (found at set-up)
    std::string au1, au2, au3;             // landing clips: plain, double jump, hyper jump
    eng::ObjectLink laserForDisplay;       // hazard preview hidden on landing, or empty
    eng::Link<ShufflePos> shuffleWhenLand; // a shuffler that starts on landing, or empty
    eng::Link<RandomPos> randomPos;        // a jumping driver stopped on landing, or empty

    void Setup() override;
    void Step() override;
    void OnTrigger(eng::Collider& other) override;

    eng::Routine DelayBounceOut();

    eng::Object* mostParent() const { return mostParent_; }

private:
    eng::ObjectLink planet;                // the landed tadpole
    bool shufflePlanetBool = false;        // landed on this shuffling planet
    bool bounceOut = false;                // the pad pop is running
    int32_t distance = 0;                  // unused
    int32_t index = 0;                     // unused
    bool spotted = false;                  // unused
    bool attachedFreeTadpole = false;      // unused
    eng::Link<FreeTadpole> freeTad;        // the free tadpole resting on this planet
    eng::Object* mostParent_ = nullptr;    // the planet root

    void PlacePickups();
    void LandingEase();
    void Slide();
    void LandTadpole(eng::Object& tadpole);
    // The landing's steps, in the order LandTadpole takes them.
    void CaptureTadpole(eng::Object& tadpole, ManagerGame& m);
    void AimLandingEase(const ManagerGame& m);
    void CountDownDoubleJump(ManagerGame& m);
    void RememberPlanetBelow(const ManagerGame& m);
    std::string ScoreJumpKind(ManagerGame& m);
    void StartHyperJump(ManagerGame& m);
    void Celebrate(ManagerGame& m, const eng::ObjectLink& text);
    void PlayLandingSound(const std::string& clip);
    void TurnViewHere(ManagerGame& m);
    void AddLandingPoint(ManagerGame& m);
    void UpdateDistanceMeter(ManagerGame& m);
    void AwaitRingClusterTap(ManagerGame& m);
    void HoldMoversStill(const ManagerGame& m);
    void StartSpecialOrbit(ManagerGame& m);
    void HoldShrinkingPlanetLarge();
    void ChooseCameraReturn(ManagerGame& m);
    void WakeLinkedPlanet();
    void PlanFirstLandingSlide(const ManagerGame& m);
    void ShowHazard();
    void ReleaseFreeTadpoleNearGoal(ManagerGame& m);
    void RestartGuideLine(ManagerGame& m);
    void SettleFreeTadpole(eng::Object& freeTadpole);
    friend void RegisterAttachRocket();
    friend class AttachRocketTest;
};

void RegisterAttachRocket();

}  // namespace game
