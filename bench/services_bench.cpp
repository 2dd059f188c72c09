// What the game services add to a frame step: a frame that reports a best to the
// boards kept in the save, and the same frame with shared boards whose server is
// down (nothing listens on its port) or up (a real redis-server, so deliveries
// come back in later frames), plus a quiet frame while the courier keeps
// retrying. A reporting frame reports a new best, as the services object does
// for a raised flag, and writes nothing else, so what it costs over a quiet
// frame is the boards' work. The save is a real file.
// Targets and measured numbers: docs/benchmarks.md.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchContent.h"
#include "engine/core/World.h"
#include "engine/services/SharedServices.h"
#include "engine/store/SqliteStore.h"
#include "game/SharedState.h"
#include "game/shell/LeaderboardIds.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/RedisServer.h"

namespace {

// The game after start-up, in a run, with the services signed in.
struct ServicedRun {
    std::string path;
    std::unique_ptr<eng::SqliteStore> store;
    game::SharedState sharedState;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::BoardBook> book;
    std::unique_ptr<eng::LocalGameServices> services;

    enum class Boards { kLocal, kServerDown, kServerUp };
    testing_support::RedisServer server;

    explicit ServicedRun(Boards kind) {
        bool shared = kind != Boards::kLocal;
        path = (std::filesystem::temp_directory_path() / ("mirefen-services-bench-" + std::to_string(::getpid()) +
                                                         (shared ? "-shared.db" : "-local.db")))
                   .string();
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        store = eng::SqliteStore::Open(path);
        world = std::make_unique<eng::World>(*store, bench::SharedContent(), bench::SharedSounds());
        world->sessionState = &sharedState;
        world->fixedStep = true;
        world->log().echo = false;
        world->random().Seed(1);
        std::string error;
        book = eng::BoardBook::Open(path, error);
        auto boards = game::LeaderboardIds::Boards();
        if (shared) {
            int port = testing_support::FreeLoopbackPort();
            if (kind == Boards::kServerUp) {
                if (!server.Start(error)) throw std::runtime_error(error);
                port = server.port();
            }
            auto address = eng::RedisAddress::Parse("redis://127.0.0.1:" + std::to_string(port), error);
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

using Boards = ServicedRun::Boards;

void Measure(benchmark::State& state, Boards boards, bool report) {
    ServicedRun run(boards);
    const std::string board = game::LeaderboardIds::Boards().front().id;
    int64_t best = 0;
    double longest = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (report) run.services->ReportScore(++best, board, {});
        run.Frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    // The longest frame of the repetition: boards work must never make one above 2 ms.
    state.counters["longest_us"] = longest * 1e6;
    if (auto* s = dynamic_cast<eng::SharedGameServices*>(run.services.get()))
        state.counters["waiting"] = double(s->courier().waiting());
}

void BM_ReportFrameLocal(benchmark::State& state) { Measure(state, Boards::kLocal, true); }
void BM_ReportFrameServerDown(benchmark::State& state) { Measure(state, Boards::kServerDown, true); }
void BM_ReportFrameServerUp(benchmark::State& state) { Measure(state, Boards::kServerUp, true); }
void BM_QuietFrameLocal(benchmark::State& state) { Measure(state, Boards::kLocal, false); }
void BM_QuietFrameServerDown(benchmark::State& state) { Measure(state, Boards::kServerDown, false); }

BENCHMARK(BM_ReportFrameLocal)->UseManualTime()->Iterations(300)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportFrameServerDown)->UseManualTime()->Iterations(300)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportFrameServerUp)->UseManualTime()->Iterations(300)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuietFrameLocal)->UseManualTime()->Iterations(600)->Repetitions(7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuietFrameServerDown)->UseManualTime()->Iterations(600)->Repetitions(7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
