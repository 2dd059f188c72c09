#pragma once
// The end window's retry button: loads the run scene again.
#include "engine/core/Behaviour.h"

namespace game {

class Retry : public eng::Behaviour {
public:
    bool disableClick = false;  // the next tap only arms the button

    void OnTap() override;
    eng::Routine EnableBack();
};

void RegisterRetry();

}  // namespace game
