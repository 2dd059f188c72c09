#pragma once
// The take-home button of a caught window: writes the catch to the saved progress,
// moves the hunt chain on and loads the pond.
#include "engine/core/Behaviour.h"

namespace game {

class CaughtTadpole : public eng::Behaviour {
public:
    int32_t index = 0;  // kind that this button takes home

    void OnTap() override;
};

void RegisterCaughtTadpole();

}  // namespace game
