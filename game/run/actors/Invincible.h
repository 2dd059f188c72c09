#pragma once
// On the player's tadpole: while invincible after a revive, its head and trail
// flash through red, blue, green and yellow.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class Invincible : public eng::Behaviour {
public:
    eng::Link<eng::Sprite> tadHead;  // the tadpole's head picture
    eng::Link<eng::Trail> trail;     // the tadpole's trail
    bool startInvi = false;          // start the flashing on the next frame

    void Step() override;
    eng::Routine ColorChange();

private:
    eng::Color colorDestination{0, 0, 0, 0};  // colour the head and trail end aim at
};

void RegisterInvincible();

}  // namespace game
