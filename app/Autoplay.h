#pragma once
// --autoplay: a bot that plays by looking at the scene the way a player does.
// In a run it taps when the tadpole points at the next planet, closes the hunt
// window, takes a revive when it can pay for it (else, when watchVideos, watches
// a video for it once a run, else declines), takes a caught tadpole home and taps
// retry on the end window. While a video plays it waits for the clip to end.
// In the pond, PondBot plays.
#include "app/PondBot.h"
#include "engine/core/Input.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace game {
class ManagerGame;
}

class Autoplay {
public:
    // Adds the bot's tap, if any, to this frame's input.
    void Drive(eng::World& world, eng::InputState& input);
    bool watchVideos = false;

private:
    bool TapObject(eng::World& world, const eng::Object* target, eng::InputState& input);
    void TapEmpty(eng::World& world, eng::InputState& input);
    PondBot pond_;
    eng::Link<game::ManagerGame> run_;  // the run controller of the loaded run
    int cooldown_ = 0;  // frames to wait before the next tap
    int patience_ = 0;  // frames a window has been waiting for a tap
    int circling_ = 0;  // frames circling without a clear shot
    eng::Link<game::ManagerGame> watchedIn_;  // the run in which a video was watched
};
