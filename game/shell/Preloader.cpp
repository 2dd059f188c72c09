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
bool Preloader::turtle1 = false, Preloader::turtle2 = false, Preloader::turtle3 = false, Preloader::turtle4 = false;
bool Preloader::turtle5 = false, Preloader::turtle6 = false, Preloader::turtle7 = false, Preloader::turtle8 = false;
int32_t Preloader::turtleNum = 0;

void Preloader::ResetShared() {
    activeIndexes.clear();
    setUpIndex = false;
    sendTurtleCount = false;
    setUpHighscore = false;
    chosePlace = false;
    turtle1 = turtle2 = turtle3 = turtle4 = turtle5 = turtle6 = turtle7 = turtle8 = false;
    turtleNum = 0;
}

void RegisterPreloader() {
    eng::Registry::Define<Preloader>("Preloader");
    eng::World::AddStaticReset(&Preloader::ResetShared);
}

}  // namespace game
