/*
 * Plays the run scene by tapping, moving the tadpole and stepping frames, then watching the
 * manager's flags. Load or StartRun must come first, since the other helpers reach the scene
 * through man. Reload looks man up again after each scene load. Waits are counted in frames, not
 * in real time, so a condition that never holds ends in false.
 */
#include "tests/support/RunDriver.h"

#include <stdexcept>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"

namespace testing_support {

using eng::Object;
using eng::Vec3;

game::ManagerGame& RunDriver::Load(uint64_t seed) {
    // Only Load seeds; a direct Reload carries on with the random sequence where it stands.
    tw.world.random().Seed(seed);
    return Reload();
}

game::ManagerGame& RunDriver::Reload() {
    if (!tw.world.LoadScene(2)) throw std::runtime_error("the run scene does not load");
    man = tw.world.FindPath("/Camera")->Get<game::ManagerGame>();
    tw.Run(1);
    return *man;
}

Object& RunDriver::Rocket() const { return *man->rocket; }

Object& RunDriver::OrbitOf(const Object& root) {
    Object* first = root.child(0);
    if (first == nullptr) throw std::logic_error(root.name + " has no children");
    // The AttachRocket component marks the orbit object. A first child without it is taken for the
    // mover, and its own first child is returned.
    if (first->Get<game::AttachRocket>() != nullptr) return *first;
    if (first->child(0) == nullptr) throw std::logic_error(root.name + " has no orbit object");
    return *first->child(0);
}

game::AttachRocket& RunDriver::AttachOf(const Object& root) { return *OrbitOf(root).Get<game::AttachRocket>(); }

bool RunDriver::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        tw.Run(1);
    }
    return pred();
}

bool RunDriver::WaitLaunchable(int maxFrames) {
    return RunUntil([this] { return !man->mouseDisable && !man->disableClick && !man->hyperJump; }, maxFrames);
}

Vec3 RunDriver::View() const { return man->object().position(); }

void RunDriver::TapWater() {
    Vec3 view = View();
    // Measured from the view's current centre, so the tap stays near the bottom edge however far
    // the camera has travelled.
    tw.TapAt({view.x, view.y - 4.8f});
}

void RunDriver::TapObject(const Object& button) {
    auto* collider = button.Get<eng::Collider>();
    if (collider == nullptr) throw std::logic_error(button.name + " has no collider to tap");
    tw.TapAt(collider->WorldCenter());
}

// The tadpole must be launchable first, as WaitLaunchable checks, or the opening tap does not send
// it off.
void RunDriver::LandOn(const Object& root) {
    TapWater();
    // In from below, just inside the rim, as a tadpole flying up arrives: well
    // away from the top marker, so the swing starts as it does in play.
    Object& orbit = OrbitOf(root);
    Vec3 at = orbit.position();
    float rim = orbit.Get<eng::Collider>()->WorldRadius();
    Object& rocket = Rocket();
    // With a rim radius of 2 the tadpole is put 1.7 below the centre, 0.3 inside the edge. Its own
    // z is kept.
    rocket.SetPosition(Vec3{at.x, at.y - 0.85f * rim, rocket.position().z});
    tw.Run(1);
}

void RunDriver::Lose() {
    tw.shared.die = true;
    tw.Run(1);
}

// Returns false at once when the scene has no such button. Otherwise goDown is 2 while the window
// follows the view and -1 once it is gone, and each wait has its own 600 frame limit.
bool RunDriver::CloseHuntWindow() {
    Object* go = tw.world.FindPath("/HuntWindow/Go");
    if (go == nullptr) return false;
    // The window slides in from above; tap it once it follows the view.
    if (!RunUntil([this] { return man->goDown == 2; })) return false;
    TapObject(*go);
    return RunUntil([this] { return man->goDown == -1; });
}

std::unique_ptr<RunDriver> StartRun(std::initializer_list<std::pair<const char*, int32_t>> saved, uint64_t seed) {
    auto run = std::make_unique<RunDriver>();
    // The store is filled before Load, so the scene starts from these values.
    for (auto& [key, value] : saved) run->tw.store.SetInt(key, value);
    run->Load(seed);
    return run;
}

}  // namespace testing_support
