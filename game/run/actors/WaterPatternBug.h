#pragma once
// On a background water pattern: pulls the pattern up behind the view once the
// view has climbed more than 5 units above it.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class WaterPatternBug : public eng::Behaviour {
public:
    eng::ObjectLink cam;             // the view (camera) object; empty: the pattern stays

    void Step() override;
};

void RegisterWaterPatternBug();

}  // namespace game
