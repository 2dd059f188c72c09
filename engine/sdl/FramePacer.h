#pragma once
// Paces frames on an absolute schedule, for displays that do not pace them:
// frame n is due one period after frame n - 1 was due, not one period after it
// began, so the time lost waking late from each wait is not added to every frame
// and the rate is the one asked for. A frame that ends late is followed at once.
//
// A short stall is made up: up to kMakeUpPeriods periods behind, the frames
// that follow run at once, one after another, until the schedule is met again.
// The stalls left in play are one-off first draws: a picture rasterised the
// first time the pond shows it, 45-60 ms on a first visit. Starting a new
// schedule after each lost those frames for good (some 0.4 frames a second over
// the ten seconds of a first visit to the pond), where making them up keeps every second
// around the stall at the rate asked. The frames of the catch-up come as fast
// as their work allows, and each steps the world by the time it measured, so
// motion keeps to the clock: what the player sees is the stall itself and then
// frames a little closer together (the pond under Xvfb, whose frames take some
// 16 ms there, made up a 50 ms first draw within 40 frames). Further behind (a
// pause, a minimised window) a new schedule starts instead: a catch-up then
// would be a long burst of frames at full speed, which shows nothing more and
// takes all the processor it can.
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
    // The most periods a frame may end behind the schedule for it to be made up:
    // 67 ms at 60 frames a second, more than the longest first draw measured (some 60 ms).
    static constexpr int kMakeUpPeriods = 4;

    // When the next frame is due, for a frame that ended at `now`, at `rate`
    // frames a second (kUnsetRate for 0 or less); `now` when it is due already.
    Clock::time_point Next(Clock::time_point now, int rate);

private:
    Clock::time_point due_{};  // when the frame that just ended was due
    int rate_ = 0;             // the rate due_ was scheduled at; 0: no schedule
};

}  // namespace eng::sdl
