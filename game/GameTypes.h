#pragma once
// Registers every component type of the game and the scene tags it tests.
namespace game {

void RegisterGameTypes();

}  // namespace game
