#pragma once
// The card a paused game shows (see World::Pause): a shade over the whole view
// with "Paused — tap to go on", or, when the game offers a way home, a "Go on"
// and a "Home" button. A tap anywhere but on the home button goes on.
//
// It is the prefab "pause": this behaviour and a collider over the whole view
// on its root; a child "Hint" shown for a plain pause, a child "Choices" for a
// pause with a way home, whose home button carries the game's own behaviour.
#include "engine/core/Behaviour.h"

namespace eng {

class PauseCard : public Behaviour {
public:
    void Step() override;
    void OnTap() override;
};

}  // namespace eng
