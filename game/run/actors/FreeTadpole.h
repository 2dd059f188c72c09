#pragma once
// The lost tadpole of a hunt: it settles on a planet, spins it, and swims away
// off the top left once caught.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class ManagerGame;

class FreeTadpole : public eng::Behaviour {
public:
    eng::ObjectLink thisPlanet;      // unused
    eng::ObjectLink nextPlanet;      // unused
    bool attached = false;           // it sits on a planet
    bool turnFirst = false;          // it spins its planet
    bool goNext = false;             // while true, a collected free tadpole does not set off
    eng::Vec2 direction{};           // unused
    bool scaleUp = false;            // easing to its resting radius
    bool collected = false;          // caught; the escape is to be prepared
    bool collected2 = false;         // the escape is running
    eng::ObjectLink coinArea;        // unused
    eng::Link<ManagerGame> man;      // the run controller
    eng::Link<eng::Collider> cir;    // its own collider, switched off when collected
    eng::Link<eng::Animator> anim;   // its swimming animation
    eng::ObjectLink cue;             // shown for a moment where the catch happens

    void Step() override;
    void OnTrigger(eng::Collider& other) override;

    // The catch, whether by the tadpole's touch or by landing on its planet: it
    // swims off on its next frame and the run ends on the caught screen.
    void Catch();

private:
    eng::Vec2 direction2{};          // direction of the escape
    eng::Vec2 coinPos{};             // world point the escape heads for
};

void RegisterFreeTadpole();

}  // namespace game
