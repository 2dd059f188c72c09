#pragma once
// Shrinks and grows its object every 1.2 s; it can only be landed on at full size.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class InOut : public eng::Behaviour {
public:
    eng::Link<eng::Collider> CirCol;  // the collider usable only at full size

    void Setup() override;
    void Step() override;
    eng::Routine Shuffle();

private:
    bool inOut = false;              // shrinking
    float oriScale = 0.0f;           // unused
};

void RegisterInOut();

}  // namespace game
