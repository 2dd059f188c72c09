// Start-up cost of synthesizing every shipped sound; it should stay well under 50 ms.
#include <benchmark/benchmark.h>

#include "engine/core/Sound.h"

static void BM_LoadAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        eng::SoundBank bank;
        std::string error;
        if (!bank.LoadDirectory(MIREFEN_ASSETS_DIR "/sounds", error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(bank);
    }
}
BENCHMARK(BM_LoadAllSounds)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
