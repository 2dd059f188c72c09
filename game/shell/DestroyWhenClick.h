#pragma once
// A button that removes another object (and its children) when tapped.
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class DestroyWhenClick : public eng::Behaviour {
public:
    eng::ObjectLink toDestroy;       // the object removed on the tap; empty: nothing happens

    void OnTap() override;
};

void RegisterDestroyWhenClick();

}  // namespace game
