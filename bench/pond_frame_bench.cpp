// The pond scene headless during a feed: the cost of one frame step with one
// tadpole, and with a full pond (36 tadpoles and all eight turtles), while the
// tadpoles rush to food; and the time to load the pond scene.
// Targets and measured numbers: docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/BotTaps.h"
#include "bench/BenchContent.h"
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/pond/PondManager.h"
#include "game/progress/Keys.h"
#include "game/shell/Preloader.h"

namespace {

constexpr int kPondScene = 1;

// Kinds 1-9, 11-19, 21-29 and 31-39 in slots 0-35, all at level 1: group g holds
// kinds 10g+1 ... 10g+9, so its ones digits read 987654321 and its tens digits g.
void SaveFullCollection(eng::Store& store) {
    const char* suffix[] = {"", "II", "III", "IV"};
    for (int g = 0; g < 4; ++g) {
        std::string s = suffix[g];
        store.SetInt("FreeTadCode" + s, 987654321);
        store.SetInt("FreeTadCodeTens" + s, 111111111 * g);
        store.SetInt("FreeTadLevelCode" + s, 111111111);
        store.SetInt("FreeTadLevelCode2" + s, 0);
        store.SetInt("FreeTadExpCode" + s, 0);
    }
}

// A pond on a later visit (no opening move, no tutorial), already at feeding
// time: its feeding clock started at tick 0.
struct PondSession {
    eng::MemoryStore store;
    eng::World world;

    explicit PondSession(bool full) : world(store, bench::SharedContent(), bench::SharedSounds()) {
        eng::World::ResetStatics();
        game::PondManager::splashScreen = true;
        game::Preloader::chosePlace = true;
        if (full) {
            SaveFullCollection(store);
            for (bool* t : {&game::Preloader::turtle1, &game::Preloader::turtle2, &game::Preloader::turtle3,
                            &game::Preloader::turtle4, &game::Preloader::turtle5, &game::Preloader::turtle6,
                            &game::Preloader::turtle7, &game::Preloader::turtle8})
                *t = true;
            game::Preloader::turtleNum = 8;
            store.SetInt(game::keys::TurtleCode, 11111111);
        }
        store.SetInt(game::keys::Mission, 9);
        store.SetInt(game::keys::CoinCount, 100000);
        store.SetText(game::keys::StartTime, "0");
        world.fixedStep = true;
        world.log().echo = false;
        world.random().Seed(1);
    }
    game::PondManager* pond() const {
        eng::Object* o = world.FindPath("/Pond");
        return o != nullptr ? o->Get<game::PondManager>() : nullptr;
    }
    double Frame(const eng::InputState& input = {}) {
        auto start = std::chrono::steady_clock::now();
        world.Frame(input, 0.0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // One tap on an object, as a finger would; false when it cannot be reached.
    bool Tap(const eng::Object* target) {
        eng::InputState input;
        if (!bot::Tap(world, target, input)) return false;
        Frame(input);
        return true;
    }
};

// Loads the pond, waits for the feeding-time announcement and pays for a feed.
// Null, with the reason, when the pond does not get there.
std::unique_ptr<PondSession> FeedingPond(bool full, std::string& why) {
    auto s = std::make_unique<PondSession>(full);
    s->world.LoadScene(kPondScene);
    for (int i = 0; i < 60; ++i) s->Frame();
    game::PondManager* m = s->pond();
    if (m == nullptr) return why = "no pond controller at /Pond", nullptr;
    if (m->numOfTadpoles != (full ? 36 : 1)) return why = "the pond did not place its tadpoles", nullptr;
    if (!m->hungry) return why = "the pond is not at feeding time", nullptr;
    if (!s->Tap(m->feedButton.get())) return why = "the feed button cannot be tapped", nullptr;
    for (int i = 0; i < 10; ++i) s->Frame();
    if (!m->feedSpace || !m->feedSpace->activeInHierarchy()) return why = "paying did not open the water", nullptr;
    return s;
}

// Drops a helping of food on the water, through a tap, at one of a few spots. The
// count of food dropped is put back first, so the feed never completes and every
// frame timed belongs to a feed.
double Drop(PondSession& s, int turn) {
    static constexpr eng::Vec2 kSpots[] = {{-1.2f, 1.5f}, {1.2f, -1.0f}, {0.0f, -2.5f}, {-0.8f, 2.8f}};
    game::PondManager::feedAmountInt = 0;
    eng::InputState input;
    bot::TapAt(s.world, kSpots[turn % 4], input);
    return s.Frame(input);
}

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
        double seconds = frame % 150 == 0 ? Drop(*s, frame / 150) : s->Frame();
        ++frame;
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["objects"] = double(s->world.objects().size());
    state.counters["median_frame_us"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e6;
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
