#pragma once
// Plays the real run scene headless for tests: loads it with a seed, taps to
// launch, lands the flying tadpole on a chosen planet, reports losses and taps
// window buttons, all through the real frame loop.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace eng {
class Object;
}

namespace game {
class AttachRocket;
class ManagerGame;
}  // namespace game

namespace testing_support {

struct RunDriver {
    TestWorld tw;
    game::ManagerGame* man = nullptr;

    // Seeds the random source, loads scene 2 and runs its first frame (the set-ups
    // and the landing on the start planet). Saved keys are set on tw.store before.
    game::ManagerGame& Load(uint64_t seed = 1);
    // Loads scene 2 again in the same world, as a retry does.
    game::ManagerGame& Reload();

    eng::Object& Rocket() const;
    // The orbit object of a planet root: its first child, or that child's first
    // child on planets whose mover sits between root and orbit.
    static eng::Object& OrbitOf(const eng::Object& root);
    static game::AttachRocket& AttachOf(const eng::Object& root);

    // Runs frames until pred holds (checked before each frame); false if it never did.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600);
    // Runs until a tap would launch: no landing ease, no lock, no hyper jump.
    bool WaitLaunchable(int maxFrames = 600);
    // A tap on empty water just inside the bottom edge of the view.
    void TapWater();
    // Taps the centre of an object's collider (a button).
    void TapObject(const eng::Object& button);
    // Launches, then puts the flying tadpole inside the planet's orbit trigger and
    // runs the frame whose contact step lands it.
    void LandOn(const eng::Object& root);
    // A hazard's report: the static loss flag, then one frame.
    void Lose();
    // Closes the hunt window through its button and waits for it to slide out.
    bool CloseHuntWindow();

    eng::Vec3 View() const;
};

// A fresh world whose store holds these saved integers, with the run scene loaded.
std::unique_ptr<RunDriver> StartRun(std::initializer_list<std::pair<const char*, int32_t>> saved, uint64_t seed = 1);

}  // namespace testing_support
