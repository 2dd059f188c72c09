#pragma once
// Paces frames on an absolute schedule, for displays that do not pace them:
// frame n is due one period after frame n - 1 was due, not one period after it
// began, so the time lost waking late from each wait is not added to every frame
// and the rate is the one asked for. A frame that ends late is followed at once;
// one more than a whole period late (a stall, a pause) starts a new schedule
// rather than rushing through the frames it missed.
//
// The desktop loop asks it after each present; a loop driven by the browser's
// animation frames has no use for it.
#include <chrono>

namespace eng::sdl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // When the next frame is due, for a frame that ended at `now`, at `rate`
    // frames a second; `now` when it is due already. A rate of 0 or less paces nothing.
    Clock::time_point Next(Clock::time_point now, int rate);

private:
    Clock::time_point due_{};  // when the frame that just ended was due
    int rate_ = 0;             // the rate due_ was scheduled at; 0: no schedule
};

}  // namespace eng::sdl
