/*
 * Works out when the next frame is due, keeping an even rate.
 */
#include "engine/sdl/FramePacer.h"

namespace eng::sdl {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, int rate) {
    if (rate <= 0) rate = kUnsetRate;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (rate != rate_) {
        // A new schedule, starting from this frame.
        rate_ = rate;
        due_ = now;
    }
    due_ += period;
    // A short delay is made up by frames due at once; a longer one restarts the schedule.
    if (now - due_ > kMakeUpPeriods * period) due_ = now;
    return now > due_ ? now : due_;
}

}  // namespace eng::sdl
