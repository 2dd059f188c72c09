// What the game services add to a frame step: a frame that reports a best to the
// boards kept in the save, and the same frame with shared boards whose server is
// down (nothing listens on its port), plus a quiet frame of each while the
// courier keeps retrying. The save is a real file, so every report's write is in.
// Targets and measured numbers: docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchContent.h"
#include "engine/core/World.h"
#include "engine/services/SharedServices.h"
#include "engine/store/SqliteStore.h"
#include "game/progress/Keys.h"
#include "game/shell/LeaderboardIds.h"
#include "game/shell/Preloader.h"
#include "tests/support/LoopbackPort.h"

namespace {

// The game after start-up, in a run, with the services signed in.
struct ServicedRun {
    std::string path;
    std::unique_ptr<eng::SqliteStore> store;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::BoardBook> book;
    std::unique_ptr<eng::LocalGameServices> services;

    explicit ServicedRun(bool shared) {
        path = (std::filesystem::temp_directory_path() / ("mirefen-services-bench-" + std::to_string(::getpid()) +
                                                         (shared ? "-shared.db" : "-local.db")))
                   .string();
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        eng::World::ResetStatics();
        store = eng::SqliteStore::Open(path);
        world = std::make_unique<eng::World>(*store, bench::SharedContent(), bench::SharedSounds());
        world->fixedStep = true;
        world->log().echo = false;
        world->random().Seed(1);
        std::string error;
        book = eng::BoardBook::Open(path, error);
        auto boards = game::LeaderboardIds::Boards();
        if (shared) {
            auto address = eng::RedisAddress::Parse("redis://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort()), error);
            services = std::make_unique<eng::SharedGameServices>(*world, *book, "bench", boards, *address);
        } else {
            services = std::make_unique<eng::LocalGameServices>(*world, *book, "bench", boards);
        }
        world->gameServices = services.get();
        world->LoadScene(0);
        Frame();
        world->LoadScene(2);
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~ServicedRun() {
        services.reset();
        world.reset();
        book.reset();
        store.reset();
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
    }
    void Frame() { world->Frame(eng::InputState{}, 0.0); }
};

void Measure(benchmark::State& state, bool shared, bool report) {
    ServicedRun run(shared);
    int32_t best = 0;
    for (auto _ : state) {
        if (report) {
            run.store->SetInt(game::keys::Highest, ++best);
            game::Preloader::setUpHighscore = true;
        }
        auto start = std::chrono::steady_clock::now();
        run.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (auto* s = dynamic_cast<eng::SharedGameServices*>(run.services.get()))
        state.counters["waiting"] = double(s->courier().waiting());
}

void BM_ReportFrameLocal(benchmark::State& state) { Measure(state, false, true); }
void BM_ReportFrameServerDown(benchmark::State& state) { Measure(state, true, true); }
void BM_QuietFrameLocal(benchmark::State& state) { Measure(state, false, false); }
void BM_QuietFrameServerDown(benchmark::State& state) { Measure(state, true, false); }

BENCHMARK(BM_ReportFrameLocal)->UseManualTime()->Iterations(300)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportFrameServerDown)->UseManualTime()->Iterations(300)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuietFrameLocal)->UseManualTime()->Iterations(600)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuietFrameServerDown)->UseManualTime()->Iterations(600)->Repetitions(7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
