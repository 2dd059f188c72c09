#pragma once
// A button that hides another object when tapped.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class ClickToDisable : public eng::Behaviour {
public:
    eng::ObjectLink toDisable;       // the object hidden on the tap; empty: nothing happens

    void OnTap() override;
};

void RegisterClickToDisable();

}  // namespace game
