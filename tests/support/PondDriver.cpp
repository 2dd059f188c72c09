/*
 * Runs the pond scene frame by frame under a clock and a random seed that the test controls. Saved
 * values go into the store first, then Load brings up the scene and sets pond, which the feeding
 * helpers rely on. The longer helpers chain waits and taps, and return false when an awaited state
 * does not come.
 */
#include "tests/support/PondDriver.h"

#include <stdexcept>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/CollectionCodes.h"
#include "game/pond/PondManager.h"

namespace testing_support {

using eng::Object;

PondDriver::PondDriver() {
    // The callback captures this and reads now at each call, so changing now moves the game's time
    // at once. The driver must therefore stay at one address, which StartPond ensures by building
    // it on the heap.
    tw.world.clock().Override([this] { return now; });
}

game::PondManager& PondDriver::Load(uint64_t seed, bool splash) {
    // Seeding comes before the load so that random draws made while the scene sets up repeat too.
    tw.world.random().Seed(seed);
    tw.shared.splashScreen = !splash;
    if (!tw.world.LoadScene(1)) throw std::runtime_error("the pond scene does not load");
    pond = tw.world.FindPath("/Pond")->Get<game::PondManager>();
    tw.Run(1);
    return *pond;
}

Object& PondDriver::Find(const std::string& path) const {
    Object* o = tw.world.FindPath(path);
    if (o == nullptr) throw std::logic_error("no object at " + path);
    return *o;
}

bool PondDriver::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        tw.Run(1);
    }
    // One more check covers the last frame run, so even maxFrames 0 tests the condition once.
    return pred();
}

void PondDriver::TapObject(const Object& button) {
    auto* collider = button.Get<eng::Collider>();
    if (collider == nullptr) throw std::logic_error(button.name + " has no collider to tap");
    tw.TapAt(collider->WorldCenter());
}

void PondDriver::SaveKinds(int n) {
    auto add = [this](const std::string& key, int32_t v) { tw.store.SetInt(key, tw.store.GetInt(key) + v); };
    // k is the kind and slot the place it is saved in; a skipped kind uses up no slot. With n =
    // 10, kinds 1 to 9 fill slots 0 to 8, 10 is skipped, and 11 goes to slot 9 with ones digit 1
    // and tens digit 1, each times the slot's weight.
    for (int slot = 0, k = 1; slot < n && slot < game::codes::kSlots; ++k) {
        if (k % 10 == 0) continue;
        int32_t w = game::codes::Weight(slot);
        add(game::codes::KeyFor(game::codes::Tad, slot), (k % 10) * w);
        add(game::codes::KeyFor(game::codes::Tens, slot), (k / 10) * w);
        add(game::codes::KeyFor(game::codes::Level, slot), w);
        ++slot;
    }
}

bool PondDriver::PageAllComments() {
    Object& text = Find("/CommentBox/Text");
    if (!RunUntil([&] { return text.activeInHierarchy(); })) return false;
    for (int i = 0; i < 40 && text.activeInHierarchy(); ++i) tw.TapAt({0.0f, 0.0f});
    return RunUntil([&] { return !Find("/Frog").activeSelf(); });
}

bool PondDriver::FeedUpToTheLastDrop() {
    int32_t feeds = tw.store.GetInt("NumberOfFeed");
    Object& button = Find("/Feed/Button");
    if (!RunUntil([&] { return button.activeInHierarchy(); })) return false;
    TapObject(button);
    if (!Find("/FeedSpace").activeSelf()) return false;
    for (int drop = 0; drop < 5; ++drop) {
        // Somewhere the water itself is under the finger, not a coin box.
        eng::Vec2 at{0.0f, -1.0f};
        // The five drops use x = -0.8, -0.4, 0, 0.4 and 0.8. For each, y climbs from -3 in steps
        // of 0.25 until the point hits the feed space; if none does, the default point above is
        // tapped.
        for (float y = -3.0f; y < 2.5f; y += 0.25f) {
            eng::Collider* hit = tw.world.PointTest({0.4f * float(drop) - 0.8f, y});
            if (hit != nullptr && hit->object().tag == "FeedSpace") {
                at = {0.4f * float(drop) - 0.8f, y};
                break;
            }
        }
        tw.TapAt(at);
        if (drop < 4) tw.RunSeconds(2.05);
    }
    return tw.store.GetInt("NumberOfFeed") == feeds + 1;
}

bool PondDriver::FeedCompletely() {
    if (!FeedUpToTheLastDrop()) return false;
    tw.RunSeconds(1.3);
    return !pond->hungry;
}

std::unique_ptr<PondDriver> StartPond(std::initializer_list<std::pair<const char*, int32_t>> saved, uint64_t seed) {
    auto driver = std::make_unique<PondDriver>();
    // Saved before Load, so the scene finds the values when it starts.
    for (auto& [key, value] : saved) driver->tw.store.SetInt(key, value);
    driver->Load(seed);
    return driver;
}

}  // namespace testing_support
