#pragma once
// Plays the real pond scene headless for tests: a fixed clock, a seed, scripted
// taps on objects and on the water, paging the frog's comments, and a whole feed.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace eng {
class Object;
}

namespace game {
class PondManager;
}

namespace testing_support {

struct PondDriver {
    TestWorld tw;
    game::PondManager* pond = nullptr;
    // The local clock the pond reads, in ticks; tests move it by hand.
    uint64_t now = 638'000'000'000'000'000ULL;
    static constexpr uint64_t kSecond = eng::Clock::kTicksPerSecond;

    PondDriver();
    // Loads scene 1 and runs its first frame. With splash false the launch's
    // splash counts as already shown, so the pond view starts at once.
    game::PondManager& Load(uint64_t seed = 1, bool splash = false);

    eng::Object& Find(const std::string& path) const;
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 900);
    // Taps the centre of an object's collider.
    void TapObject(const eng::Object& button);
    void TapAt(eng::Vec2 world) { tw.TapAt(world); }
    // Saves codes for the first n catchable kinds (1, 2, ... skipping multiples of
    // ten), each at level 1, one per slot.
    void SaveKinds(int n);
    // Waits for the frog's speech and taps until the frog has gone; false if it never came.
    bool PageAllComments();
    // Pays at the feed button and drops food until the feed completes: false if
    // a step did not happen. The frame of the completing drop is the last run.
    bool FeedUpToTheLastDrop();
    // The same, then lets AfterFeed finish.
    bool FeedCompletely();
};

// A fresh world whose store holds these saved integers, with the pond loaded.
std::unique_ptr<PondDriver> StartPond(std::initializer_list<std::pair<const char*, int32_t>> saved,
                                      uint64_t seed = 1);

}  // namespace testing_support
