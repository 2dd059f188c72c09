#include "game/shell/AudioManager.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

void AudioManager::Setup() { StartRoutine(AudioInterval()); }

// A fresh pause of 1 to 3 s each time, so the ambience does not beat a rhythm.
// A sound still playing is left alone; it is looked at again after the next pause.
eng::Routine AudioManager::AudioInterval() {
    co_await eng::Wait(random().Range(1.0f, 3.0f));
    if (au && !au->isPlaying()) au->Play();
    StartRoutine(AudioInterval());
}

void RegisterAudioManager() { eng::Registry::Define<AudioManager>("AudioManager").Field("au", &AudioManager::au); }

}  // namespace game
