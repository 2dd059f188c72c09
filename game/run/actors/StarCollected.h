#pragma once
// On the purple star pickup: once picked up, the star flies into its slot of the
// star bar, shows the slot and vanishes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class StarCollected : public eng::Behaviour {
public:
    bool collected = false;                // false until the pickup; then it flies to its slot
    std::vector<eng::ObjectLink> stars;    // the star bar's slots in order; empty by default
    int32_t currentIndex = 0;              // the slot to fly to, an index into stars

    void Step() override;
};

void RegisterStarCollected();

}  // namespace game
