#pragma once
// Where each run's set-up leaves its run controller for the services object
// (Preloader carries one, as its field man), so that a finished rewarded video
// reaches this run's Revive or FreeStar. The run knows only this slot, never the
// services object, which includes the run controller: no include goes both ways.
#include "engine/core/Link.h"

namespace game {

class ManagerGame;

struct RunSlot {
    eng::Link<ManagerGame> man;  // run controller of the current run; empty outside a run
};

}  // namespace game
