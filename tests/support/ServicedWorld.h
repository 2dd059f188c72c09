#pragma once
// A test world with the local services attached: boards in a throwaway book,
// the player "tester", and a video in the chosen mode. Started through the real
// start-up scene, whose services object then survives every scene load.
#include <memory>

#include "engine/services/BoardBook.h"
#include "engine/services/LocalServices.h"
#include "tests/support/RunDriver.h"

namespace game {
class Preloader;
}

namespace testing_support {

struct ServicedWorld {
    // The driver's world is the one the services serve; it goes last.
    std::unique_ptr<RunDriver> run = std::make_unique<RunDriver>();
    std::unique_ptr<eng::BoardBook> book;
    std::unique_ptr<eng::LocalGameServices> services;
    std::unique_ptr<eng::LocalVideo> video;

    explicit ServicedWorld(eng::VideoMode mode = eng::VideoMode::Ready);
    eng::World& world() { return run->tw.world; }
    eng::MemoryStore& store() { return run->tw.store; }
    game::SharedState& shared() { return run->tw.shared; }
    // Loads scene 0 and runs its first frame (the start-up).
    void StartUp(uint64_t seed = 1);
    // The start-up, then the run scene with its first frame.
    game::ManagerGame& StartUpAndRun(uint64_t seed = 1);
    game::Preloader& preloader();
    // One frame with the back key.
    void Back();
};

}  // namespace testing_support
