#pragma once
// What the services object, the pond and the run leave for one another across
// scene loads, for one game session: the design's class-level fields, under
// their own names, grouped by the class that keeps them. The app owns one per
// session and hands it to the world before the first scene
// (eng::World::sessionState), so a second session, or a test's world, starts
// from a fresh one and never sees another's.
#include <cstdint>
#include <vector>

#include "engine/core/SessionState.h"

namespace eng {
class World;
}

namespace game {

struct SharedState : eng::SessionState {
    // --- Preloader's: the pond's slots and the report requests it serves every frame
    std::vector<int32_t> activeIndexes;  // the pond's slot list of kinds (-1: empty slot)
    bool setUpIndex = false;             // request: report the tadpole count
    bool sendTurtleCount = false;        // request: report the turtle count
    bool setUpHighscore = false;         // request: report the best score
    bool chosePlace = false;             // the place chooser was offered in this session
    bool turtle1 = false, turtle2 = false, turtle3 = false, turtle4 = false;  // turtle n is owned
    bool turtle5 = false, turtle6 = false, turtle7 = false, turtle8 = false;
    int32_t turtleNum = 0;               // number of turtles owned
    // Turtle n's flag (n from 1 to 8), nullptr for any other n.
    bool* TurtleFlag(int n);

    // --- PondManager's
    bool characterMenuDown = false;      // the character menu is to come down
    int32_t feedAmountInt = 0;           // food dropped so far in the current feed
    bool coinLerping = false;            // a coin-count animation is running
    int32_t coinCounttt = 0;             // the coin counter value being animated
    bool splashScreen = false;           // the opening splash was shown in this session

    // --- ManagerGame's
    bool die = false;                    // the tadpole was lost; served by the run's frame step
};

// The state the world was handed; throws std::logic_error when it was handed none.
SharedState& Shared(eng::World& world);

}  // namespace game
