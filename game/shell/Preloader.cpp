#include "game/shell/Preloader.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/run/ManagerGame.h"

namespace game {

std::vector<int32_t> Preloader::activeIndexes;
bool Preloader::setUpIndex = false;
bool Preloader::sendTurtleCount = false;
bool Preloader::setUpHighscore = false;
bool Preloader::chosePlace = false;

void Preloader::ResetShared() {
    activeIndexes.clear();
    setUpIndex = false;
    sendTurtleCount = false;
    setUpHighscore = false;
    chosePlace = false;
}

void RegisterPreloader() {
    eng::Registry::Define<Preloader>("Preloader");
    eng::World::AddStaticReset(&Preloader::ResetShared);
}

}  // namespace game
