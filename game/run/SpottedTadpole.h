#pragma once
// The hunt window's button: closes the window so the run can start.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class ManagerGame;

class SpottedTadpole : public eng::Behaviour {
public:
    eng::Link<ManagerGame> man;  // the run controller

    void OnTap() override;
};

void RegisterSpottedTadpole();

}  // namespace game
