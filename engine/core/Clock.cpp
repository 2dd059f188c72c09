/*
 * Turns the system clock's UTC time into local ticks by adding the zone's offset in force at that
 * moment.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace eng {

// Ticks from 0001-01-01 to 1970-01-01.
static constexpr uint64_t kUnixEpochTicks = 621355968000000000ULL;

uint64_t Clock::NowTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // Two hours east of UTC is 7200 s, or 72,000,000,000 ticks; west of UTC the offset is
    // negative.
    int64_t offsetTicks = int64_t(local.tm_gmtoff) * int64_t(kTicksPerSecond);
    return kUnixEpochTicks + uint64_t(unixTicks + offsetTicks);
}

}  // namespace eng
