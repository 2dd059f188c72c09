#pragma once
// On every pond creature, tadpole or turtle: wanders the pond, turns to face
// where it swims, flees the touch marker, rushes to food and swells after a
// level-up. For tadpoles it also holds what the info panel shows.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class PondManager;

class Swim : public eng::Behaviour {
public:
    int32_t index = 0;                        // kind index
    std::string tadName;                      // the kind's name
    std::string mySprite;                     // the kind's head picture
    eng::Color myColor{1, 1, 1, 1};           // the kind's colour, also the legs'
    int32_t level = 0;                        // current level
    int32_t exp = 0;                          // experience toward the next level
    int32_t maxExp = 0;                       // experience needed: min(level + 1, 8)
    int32_t whereToPut = 0;                   // collection slot
    eng::Vec2 pos{};                          // current swim target, world units
    eng::Vec2 direction{};                    // facing goal
    float speed = 0.0f;                       // world units per second
    bool fed = false;                         // a food drop is pending
    eng::Vec2 foodPos{};                      // where the food was dropped
    bool disableHit = false;                  // contacts may not change the target
    int32_t grow = 0;                         // grow phase: 0 idle, 1 swelling, 2 settling
    float growSize = 0.0f;                    // scale to swell to
    float growSize2 = 0.0f;                   // scale to settle at
    eng::ObjectLink shineAnim;                // sparkle shown after a level-up
    eng::Link<eng::Sprite> leg1, leg2;        // front legs, hidden until level 5
    eng::Link<eng::Animator> legAnim;         // walking animation, from level 8
    bool turtle = false;                      // this creature is a turtle
    eng::Link<eng::Animator> animatorr;       // swim animation on the first child (tadpoles)
    eng::Link<eng::Trail> trailR;             // trail on the first child's first child (tadpoles)
    eng::Link<PondManager> pondM;             // the pond controller

    void Setup() override;
    void Step() override;
    void OnTrigger(eng::Collider& other) override;
    eng::Routine StopEffect();
    eng::Routine TurtleEffect();

private:
    eng::Vec2 RandomTarget();
};

void RegisterSwim();

}  // namespace game
