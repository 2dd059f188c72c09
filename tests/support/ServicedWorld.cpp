/*
 * Wires an in-memory board book, the local game services and a local video into the driver's
 * world, then starts it in two steps: scene 0 first, the run scene after it through the driver. A
 * book that does not open or a scene that does not load throws.
 */
#include "tests/support/ServicedWorld.h"

#include <stdexcept>

#include "game/shell/LeaderboardIds.h"
#include "game/shell/Preloader.h"

namespace testing_support {

ServicedWorld::ServicedWorld(eng::VideoMode mode) {
    std::string error;
    book = eng::BoardBook::Open(":memory:", error);
    if (!book) throw std::runtime_error(error);
    services = std::make_unique<eng::LocalGameServices>(world(), *book, "tester", game::LeaderboardIds::Boards());
    video = std::make_unique<eng::LocalVideo>(world(), mode);
    // The world gets plain pointers; the unique_ptr members stay the owners.
    world().gameServices = services.get();
    world().rewardedVideo = video.get();
}

void ServicedWorld::StartUp(uint64_t seed) {
    world().random().Seed(seed);
    if (!world().LoadScene(0)) throw std::runtime_error("the start-up scene does not load");
    run->tw.Run(1);
}

game::ManagerGame& ServicedWorld::StartUpAndRun(uint64_t seed) {
    StartUp(seed);
    return run->Load(seed);
}

game::Preloader& ServicedWorld::preloader() {
    eng::Object* o = world().FindWithTag("Advertisement");
    if (o == nullptr || o->Get<game::Preloader>() == nullptr) throw std::logic_error("no services object");
    return *o->Get<game::Preloader>();
}

void ServicedWorld::Back() {
    eng::InputState in;
    in.back = true;
    // The zero frame time is ignored under the fixed step a test world starts with.
    world().Frame(in, 0.0);
}

}  // namespace testing_support
