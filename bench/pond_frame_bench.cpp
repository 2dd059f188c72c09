// The pond scene headless during a feed: the cost of one frame step with one
// tadpole, and with a full pond (36 tadpoles and all eight turtles), while the
// tadpoles rush to food; and the time to load the pond scene.
// Targets and measured numbers: docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/PondFeed.h"

namespace {

using bench::FeedFrame;
using bench::FeedingPond;
using bench::kPondScene;
using bench::PondSession;

// Frame step during a feed: 1200 frames (20 s) timed one by one, a helping of food
// dropped every 2.5 s (a drop waits 2 s for the last one), so the tadpoles keep
// rushing to food and wandering back.
void BM_PondFrame(benchmark::State& state) {
    std::string why;
    auto s = FeedingPond(state.range(0) == 36, why);
    if (!s) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Each frame's own time is kept too: the median frame is what a quiet machine
    // would show, where a mean over many frames takes in every time another
    // process had the core.
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        double seconds = FeedFrame(*s, frame);
        ++frame;
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["objects"] = double(s->world.objects().size());
    state.counters["median_frame_us"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e6;
    // The frame that 99 in 100 frames are no slower than: the rare heavy frames a median hides.
    state.counters["p99_frame_us"] = times.empty() ? 0.0 : times[times.size() * 99 / 100] * 1e6;
    state.counters["slowest_us"] = times.empty() ? 0.0 : times.back() * 1e6;
}
BENCHMARK(BM_PondFrame)
    ->ArgName("tadpoles")
    ->Arg(1)
    ->Arg(36)
    ->Iterations(1200)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// LoadScene(1) into a world that holds nothing yet, its set-up included (the first
// frame): what coming home from a run costs, with one tadpole and with a full pond.
void BM_LoadPondScene(benchmark::State& state) {
    bool full = state.range(0) == 36;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<PondSession>(full);
        state.ResumeTiming();
        s->world.LoadScene(kPondScene);
        s->Frame();
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPondScene)
    ->ArgName("tadpoles")
    ->Arg(1)
    ->Arg(36)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
