#pragma once
// Lets the title drift along its own up axis while the opening move runs.
#include "engine/core/Behaviour.h"

namespace game {

class TitleDown : public eng::Behaviour {
public:
    void Step() override;
};

void RegisterTitleDown();

}  // namespace game
