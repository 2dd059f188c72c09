#pragma once
// The services object: it lives from start-up for the whole launch and is the
// meeting point across scenes. Its class-level fields are shared by the pond and
// the run.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class ManagerGame;

class Preloader : public eng::Behaviour {
public:
    eng::Link<ManagerGame> man;      // run controller of the current run; empty outside a run

    static std::vector<int32_t> activeIndexes;  // the pond's slot list of kinds (-1: empty slot)
    static bool setUpIndex;          // request: report the tadpole count
    static bool sendTurtleCount;     // request: report the turtle count
    static bool setUpHighscore;      // request: report the best score
    static bool chosePlace;          // the place chooser was offered since launch
    static bool turtle1, turtle2, turtle3, turtle4, turtle5, turtle6, turtle7, turtle8;  // turtle n is owned
    static int32_t turtleNum;        // number of turtles owned

    static void ResetShared();
};

void RegisterPreloader();

}  // namespace game
