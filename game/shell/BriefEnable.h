#pragma once
// Hides its object 0.3 s after a request: the pond's touch marker.
#include "engine/core/Behaviour.h"

namespace game {

class BriefEnable : public eng::Behaviour {
public:
    bool briefEnable = false;                 // request: hide this object shortly

    void Step() override;
    eng::Routine DelayDisable();
};

void RegisterBriefEnable();

}  // namespace game
