/*
 * Finds the session's shared state through the world and maps turtle numbers to their flags.
 */
#include "game/SharedState.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace game {

bool* SharedState::TurtleFlag(int n) {
    bool* const flags[8] = {&turtle1, &turtle2, &turtle3, &turtle4, &turtle5, &turtle6, &turtle7, &turtle8};
    return n >= 1 && n <= 8 ? flags[n - 1] : nullptr;
}

SharedState& Shared(eng::World& world) {
    // The cast gives null for a missing state and for one of another type, so both throw.
    auto* state = dynamic_cast<SharedState*>(world.sessionState);
    if (state == nullptr) throw std::logic_error("the world was handed no game::SharedState before its first scene");
    return *state;
}

}  // namespace game
