// The run scene headless with the bot at the controls: the cost of one frame step
// (simulation only, nothing is drawn) early and deep into a run, the time to load
// the run scene fresh and on retry, and resident memory over a long session.
// Targets and measured numbers: docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "bench/RunPlay.h"

namespace {

constexpr uint64_t kSeed = 1;

using bench::kRunScene;
using bench::kStallFrames;
using bench::RunSession;
using bench::SessionAt;
using bench::SharedContent;
using bench::SharedSounds;

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Frame step at a score: a run is played to just below it, then 600 frames (ten
// seconds of play, a few landings) are timed one by one.
void BM_RunFrame(benchmark::State& state) {
    uint64_t seed = 0;
    auto s = SessionAt(int(state.range(0)) - 3, seed);
    if (!s) {
        state.SkipWithError("no seed's run reached the score");
        return;
    }
    double slowest = 0.0;
    for (auto _ : state) {
        double seconds = s->Frame();
        if (seconds > slowest) slowest = seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["seed"] = double(seed);
    state.counters["score"] = s->score();
    state.counters["objects"] = double(s->world.objects().size());
    state.counters["slowest_us"] = slowest * 1e6;
}
BENCHMARK(BM_RunFrame)
    ->ArgName("score")
    ->Arg(10)
    ->Arg(500)
    ->Iterations(600)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// LoadScene(2) into a world that holds nothing yet (content already read, as in the
// game after start-up).
void BM_LoadRunScene(benchmark::State& state) {
    SharedContent();
    SharedSounds();
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<RunSession>(kSeed);
        state.ResumeTiming();
        s->world.LoadScene(kRunScene);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRunScene)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Retry: LoadScene(2) on a world whose run has been played for two seconds, so the
// old run's planets, clones and routines are torn down first.
void BM_RetryRunScene(benchmark::State& state) {
    auto s = std::make_unique<RunSession>(kSeed);
    s->world.LoadScene(kRunScene);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 120; ++i) s->Frame();
        state.ResumeTiming();
        s->world.LoadScene(kRunScene);
    }
}
BENCHMARK(BM_RetryRunScene)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Resident memory after 100 and after 10,000 landings of natural play in one world:
// the bot loses now and then and retries, which reloads the scene. A run the bot
// cannot go on with (a window it does not close, a scene other than the run) is
// restarted, as a player would.
void BM_RunMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto s = std::make_unique<RunSession>(kSeed);
        s->world.LoadScene(kRunScene);
        long landings = 0, frames = 0, sinceLanding = 0, runs = 1, restarts = 0;
        int last = -1;
        double at100 = 0.0;
        while (landings < 10000) {
            s->Frame();
            ++frames;
            int score = s->score();
            if (score > last) {
                landings += score - last;
                sinceLanding = 0;
            } else if (score < last) {
                ++runs;
            } else if (++sinceLanding > kStallFrames || s->world.sceneNumber() != kRunScene) {
                s->world.LoadScene(kRunScene);
                sinceLanding = 0;
                ++restarts;
            }
            last = score;
            if (at100 == 0.0 && landings >= 100) at100 = ResidentMegabytes();
        }
        double at10000 = ResidentMegabytes();
        state.counters["rss100_MB"] = at100;
        state.counters["rss10000_MB"] = at10000;
        state.counters["ratio"] = at10000 / at100;
        state.counters["peak_MB"] = PeakResidentMegabytes();
        state.counters["frames"] = double(frames);
        state.counters["runs"] = double(runs);
        state.counters["restarts"] = double(restarts);
        state.counters["log_lines"] = double(s->world.log().lines().size());
    }
}
BENCHMARK(BM_RunMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
