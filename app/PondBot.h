#pragma once
// --autoplay in the pond: reads the frog's comments and pages on, taps the coin
// boxes while they are up, pays and drops five helpings of food when it is
// feeding time, buys the first turtle it does not own once it has the coins, and
// then goes to play (through the place chooser when the play button is one).
// It looks only at what is on screen and taps through the ordinary input.
#include "engine/core/Input.h"
#include "engine/core/Link.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {
class PondManager;
}

class PondBot {
public:
    // False when no pond is loaded; otherwise it drove this frame (tap or not).
    bool Drive(eng::World& world, eng::InputState& input);

private:
    bool PageComments(eng::World& world, game::PondManager& m, eng::InputState& input);
    bool Feed(eng::World& world, game::PondManager& m, eng::InputState& input);
    bool Shop(eng::World& world, game::PondManager& m, eng::InputState& input);
    bool Play(eng::World& world, game::PondManager& m, eng::InputState& input);
    bool Tap(eng::World& world, const eng::Object* target, eng::InputState& input, int wait = 20);

    eng::Link<game::PondManager> pond_;  // the pond controller of the loaded pond
    int cooldown_ = 0;   // frames before the next look
    int settled_ = 0;    // frames the pond has been on screen and still
    int reading_ = 0;    // frames the current comment has been on screen
    int shopTaps_ = 0;   // taps spent in the shop this visit; it gives up after a few
    int dropTurn_ = 0;   // which spot of the water the next helping goes to
};
