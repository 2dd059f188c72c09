#pragma once
// Paces frames on an absolute schedule, for displays that do not pace them:
// frame n is due one period after frame n - 1 was due, not one period after it
// began, so the time lost waking late from each wait is not added to every frame
// and the rate is the one asked for. A frame that ends late is followed at once;
// one more than a whole period late (a stall, a pause) starts a new schedule
// rather than rushing through the frames it missed.
//
// The desktop loop asks it after each present, from the first frame on; a loop
// driven by the browser's animation frames has no use for it. A world that has
// asked for no rate yet is paced at kUnsetRate: the start-up scene asks for 60,
// but a game that starts without the focus is paused before that scene's set-up
// runs, and its pause card would otherwise be drawn as fast as the processor
// allows. On a display that paces its presents at 60 a second this schedule is
// met by the presents themselves.
#include <chrono>

namespace eng::sdl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames a second for a world whose target frame rate is 0 (none asked for).
    static constexpr int kUnsetRate = 60;

    // When the next frame is due, for a frame that ended at `now`, at `rate`
    // frames a second (kUnsetRate for 0 or less); `now` when it is due already.
    Clock::time_point Next(Clock::time_point now, int rate);

private:
    Clock::time_point due_{};  // when the frame that just ended was due
    int rate_ = 0;             // the rate due_ was scheduled at; 0: no schedule
};

}  // namespace eng::sdl
