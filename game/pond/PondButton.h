#pragma once
// A scene button that calls the pond controller when tapped: the gift-code
// button ("ShowNumPad") and the two buttons of the leave-game box ("ExitGame",
// "CancelExit"). The pond controller's own tap table serves the tagged
// buttons; these three are plain calls, so they need a small behaviour of
// their own.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class PondManager;

class PondButton : public eng::Behaviour {
public:
    eng::Link<PondManager> pond;              // the pond controller
    std::string call;                         // "ShowNumPad", "ExitGame" or "CancelExit"

    void Setup() override;
    void OnTap() override;
};

void RegisterPondButton();

}  // namespace game
