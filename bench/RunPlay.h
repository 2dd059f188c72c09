#pragma once
// A run played by the bot, headless, for the benchmarks that need one: the world,
// the way it is played to a score, and the seed search that finds a run that gets there.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "app/Autoplay.h"
#include "bench/BenchContent.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/SharedState.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"

namespace bench {

constexpr int kRunScene = 2;

// A headless world over the shipped content with the bot playing: in-memory store,
// fixed 1/60 s step, the second area (its kind table draws every planet kind).
struct RunSession {
    eng::MemoryStore store;
    game::SharedState shared;
    eng::World world;
    Autoplay bot;

    explicit RunSession(uint64_t seed) : world(store, SharedContent(), SharedSounds()) {
        world.sessionState = &shared;
        store.SetInt(game::keys::PlaceIndex, 1);
        world.fixedStep = true;
        world.log().echo = false;
        world.random().Seed(seed);
    }
    game::ManagerGame* controller() const {
        eng::Object* camera = world.FindPath("/Camera");
        return camera != nullptr ? camera->Get<game::ManagerGame>() : nullptr;
    }
    int score() const {
        const game::ManagerGame* m = controller();
        return m != nullptr ? m->score : -1;
    }
    // One frame with the bot's input; returns the time world.Frame took.
    double Frame() {
        eng::InputState input;
        bot.Drive(world, input);
        auto start = std::chrono::steady_clock::now();
        world.Frame(input, 0.0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Frames without a landing after which a run counts as stalled: a minute of play.
constexpr long kStallFrames = 3600;

// Loads the run and plays it until the score reaches `target`. The tadpole is made
// invincible, so a loss revives it (the game's own revive path) and the bot plays
// on instead of ending the run. False when the run stalls on the way.
inline bool PlayTo(RunSession& s, int target) {
    s.world.LoadScene(kRunScene);
    s.Frame();
    game::ManagerGame* m = s.controller();
    if (m == nullptr) return false;
    m->invincible = true;
    for (long sinceLanding = 0; s.score() < target; ++sinceLanding) {
        int before = s.score();
        s.Frame();
        if (s.score() != before) sinceLanding = 0;
        if (sinceLanding > kStallFrames) return false;
    }
    return true;
}

// A session whose run has reached `target`. Seeds are tried in turn, since some runs
// stall early (the bot finds no planet to aim at); the first that gets there is
// kept, so every repetition plays the same run.
inline std::unique_ptr<RunSession> SessionAt(int target, uint64_t& seed) {
    static std::map<int, uint64_t> found;
    auto known = found.find(target);
    for (seed = known != found.end() ? known->second : 1; seed <= 64; ++seed) {
        auto s = std::make_unique<RunSession>(seed);
        if (PlayTo(*s, target)) {
            found[target] = seed;
            return s;
        }
    }
    return nullptr;
}

}  // namespace bench
