#pragma once
// A headless world for tests: in-memory store, the game's content folder, a
// fixed 1/60 s step (or a chosen frame time) and a capturing log.
#include <memory>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/GameTypes.h"
#include "game/SharedState.h"

namespace testing_support {

// Content and sounds are read once per test binary.
const eng::Content& SharedContent();
const eng::SoundBank& SharedSounds();

// Each test world has its own shared state, so no test sees another's.
struct TestWorld {
    eng::MemoryStore store;
    game::SharedState shared;
    eng::World world;

    TestWorld() : world(store, SharedContent(), SharedSounds()) {
        game::RegisterGameTypes();
        world.sessionState = &shared;
        world.fixedStep = true;
        world.log().echo = false;
    }
    // Every following frame lasts this long, as a slow device's frames do.
    void UseFrameTime(double seconds) {
        world.fixedStep = false;
        frameSeconds = seconds;
    }
    // Runs frames with no input.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(eng::InputState{}, frameSeconds);
    }
    void RunSeconds(double seconds) { Run(int(seconds / Step() + 0.5)); }
    // One frame with a tap at a world point.
    void TapAt(eng::Vec2 worldPoint) {
        eng::InputState in;
        in.tap = true;
        in.held = true;
        in.pointer = world.WorldToScreen(worldPoint);
        world.Frame(in, frameSeconds);
    }
    void Tap() { TapAt({0.0f, 0.0f}); }
    // One frame in which the back key goes down.
    void Back() {
        eng::InputState in;
        in.back = true;
        world.Frame(in, frameSeconds);
    }

private:
    double frameSeconds = 0.0;  // ignored while the world takes fixed steps
    double Step() const { return world.fixedStep ? eng::World::kFixedStep : frameSeconds; }
};

}  // namespace testing_support
