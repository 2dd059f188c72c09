#pragma once
// The pond headless during a feed, for the benchmarks that need one: a later visit
// at feeding time, with one tadpole or a full pond, the feed paid for by a tap, and
// food dropped by taps on the water so the tadpoles keep rushing to it.
#include <chrono>
#include <memory>
#include <string>

#include "app/BotTaps.h"
#include "bench/BenchContent.h"
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/SharedState.h"
#include "game/pond/PondManager.h"
#include "game/progress/Keys.h"

namespace bench {

constexpr int kPondScene = 1;

// Kinds 1-9, 11-19, 21-29 and 31-39 in slots 0-35, all at level 1: group g holds
// kinds 10g+1 ... 10g+9, so its ones digits read 987654321 and its tens digits g.
inline void SaveFullCollection(eng::Store& store) {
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
    game::SharedState shared;
    eng::World world;

    explicit PondSession(bool full) : world(store, SharedContent(), SharedSounds()) {
        world.sessionState = &shared;
        shared.splashScreen = true;
        shared.chosePlace = true;
        if (full) {
            SaveFullCollection(store);
            for (int n = 1; n <= 8; ++n) *shared.TurtleFlag(n) = true;
            shared.turtleNum = 8;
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
inline std::unique_ptr<PondSession> FeedingPond(bool full, std::string& why) {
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
inline double Drop(PondSession& s, int turn) {
    static constexpr eng::Vec2 kSpots[] = {{-1.2f, 1.5f}, {1.2f, -1.0f}, {0.0f, -2.5f}, {-0.8f, 2.8f}};
    s.shared.feedAmountInt = 0;
    eng::InputState input;
    bot::TapAt(s.world, kSpots[turn % 4], input);
    return s.Frame(input);
}

// One frame of the feed: every 150th (2.5 s) drops a helping of food, the others
// run as they are (a drop waits 2 s for the last one). Returns the time world.Frame took.
inline double FeedFrame(PondSession& s, int frame) { return frame % 150 == 0 ? Drop(s, frame / 150) : s.Frame(); }

}  // namespace bench
