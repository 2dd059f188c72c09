#pragma once
// Registers every component type of the game, the scene tags it tests and its
// scenes in build order (0 start-up, 1 pond, 2 run).
namespace game {

void RegisterGameTypes();

}  // namespace game
