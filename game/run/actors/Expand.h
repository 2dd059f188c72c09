#pragma once
// Grows its object once a landing on the linked planet sets expand.
#include "engine/core/Behaviour.h"

namespace game {

class Expand : public eng::Behaviour {
public:
    bool expand = false;             // grow toward scale 1.8

    void Step() override;
};

void RegisterExpand();

}  // namespace game
