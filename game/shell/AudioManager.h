#pragma once
// Replays an ambient sound: within 1 to 3 s of each end it starts again, for as
// long as its object is active.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class AudioManager : public eng::Behaviour {
public:
    eng::Link<eng::AudioSource> au;  // the ambient sound

    void Setup() override;
    eng::Routine AudioInterval();
};

void RegisterAudioManager();

}  // namespace game
