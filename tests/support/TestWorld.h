#pragma once
// A headless world for tests: in-memory store, the game's content folder, a
// fixed 1/60 s step and a capturing log.
#include <memory>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/GameTypes.h"

namespace testing_support {

// Content and sounds are read once per test binary.
const eng::Content& SharedContent();
const eng::SoundBank& SharedSounds();

struct TestWorld {
    eng::MemoryStore store;
    eng::World world;

    TestWorld() : world(store, SharedContent(), SharedSounds()) {
        game::RegisterGameTypes();
        eng::World::ResetStatics();
        world.fixedStep = true;
        world.log().echo = false;
    }
    // Runs frames with no input.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(eng::InputState{}, 0.0);
    }
    void RunSeconds(double seconds) { Run(int(seconds * 60.0 + 0.5)); }
    // One frame with a tap at a world point.
    void TapAt(eng::Vec2 worldPoint) {
        eng::InputState in;
        in.tap = true;
        in.held = true;
        in.pointer = world.WorldToScreen(worldPoint);
        world.Frame(in, 0.0);
    }
    void Tap() { TapAt({0.0f, 0.0f}); }
};

}  // namespace testing_support
