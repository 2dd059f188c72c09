#pragma once
// On each coin of a chain of flying coins: the coin flies to the coin label and
// wakes the next coin of the chain 0.2 s after it sets off.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class GoToCoinText : public eng::Behaviour {
public:
    eng::ObjectLink coinText;        // the coin label the coin flies to
    eng::ObjectLink partnerCoin;     // the next coin of the chain, or empty for the last
    bool reset = false;              // start the flight on the coin's next frame

    void Step() override;
    eng::Routine EnableCoin();
};

void RegisterGoToCoinText();

}  // namespace game
