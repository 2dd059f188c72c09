#pragma once
// Local wall-clock time as ticks: 100 ns intervals since 0001-01-01 00:00 local time.
#include <cstdint>
#include <functional>

namespace eng {

class Clock {
public:
    // The real local clock.
    static uint64_t NowTicks();
    uint64_t Now() const { return override_ ? override_() : NowTicks(); }
    // Tests inject their own time.
    void Override(std::function<uint64_t()> f) { override_ = std::move(f); }

    static constexpr uint64_t kTicksPerSecond = 10'000'000ULL;

private:
    std::function<uint64_t()> override_;
};

}  // namespace eng
