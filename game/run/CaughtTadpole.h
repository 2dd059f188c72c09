#pragma once
// The take-home button of a caught window: writes the catch to the saved progress,
// moves the hunt chain on and loads the pond.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace eng {
class World;
}

namespace game {

// Writes "CaughtIndex", the kind the pond takes in on its next set-up. A kind that
// cannot be caught is never stored: "nothing pending" (-1) is written instead.
void StoreCaughtKind(eng::World& world, int32_t kind);

class CaughtTadpole : public eng::Behaviour {
public:
    int32_t index = 0;  // kind that this button takes home

    void OnTap() override;
};

void RegisterCaughtTadpole();

}  // namespace game
