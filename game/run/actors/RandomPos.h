#pragma once
// Every 1.7 s its object shrinks away, jumps to a random x and grows back there.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class RandomPos : public eng::Behaviour {
public:
    bool inOut = false;              // shrinking
    eng::Link<eng::Collider> CirCol;  // the collider usable only at full size

    void Setup() override;
    void Step() override;
    eng::Routine Shuffle();

private:
    float oriScale = 0.0f;           // unused
};

void RegisterRandomPos();

}  // namespace game
