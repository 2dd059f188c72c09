#pragma once
// The pond's play buttons: store the place this button starts and load the run
// 0.4 s after the tap.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class PlayButton : public eng::Behaviour {
public:
    int32_t placeIndex = 0;                   // the place this button starts; 99 or more keeps the saved one
    eng::ObjectLink toSetActive;              // shown on the tap, or empty

    void OnTap() override;
    eng::Routine DelayLoad();
};

void RegisterPlayButton();

}  // namespace game
