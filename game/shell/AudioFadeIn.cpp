#include "game/shell/AudioFadeIn.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "game/run/ManagerGame.h"

namespace game {

// Nothing else starts the rain sound, so the shower plays it here, as it appears;
// a scene starting volume of 0 makes it fade in from silence. A sound already
// playing is left alone rather than restarted.
void AudioFadeIn::Setup() {
    if (au && !au->isPlaying()) au->Play();
    StartRoutine(RainDuration());
}

void AudioFadeIn::Step() {
    // The area-2 background fade tints the same backgrounds; the shower waits for it.
    if (!fadedIn && !(man && man->changePlace)) FadeIn();
    if (fadeOut) FadeOut();
}

void AudioFadeIn::FadeIn() {
    if (bg1) bg1->color = eng::Lerp(bg1->color, darkColor1, dt());
    if (bg2) bg2->color = eng::Lerp(bg2->color, darkColor2, dt());
    // Without a sound the backgrounds simply stay on their way to the shower colours.
    if (!au) return;
    if (au->volume < 0.95f)
        au->volume += 0.5f * dt();
    else
        fadedIn = true;
}

// Ends the shower: the backgrounds go back to opaque white and the sound to silence.
void AudioFadeIn::FadeOut() {
    const eng::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    if (bg1) bg1->color = eng::Lerp(bg1->color, white, 3.0f * dt());
    if (bg2) bg2->color = eng::Lerp(bg2->color, white, 3.0f * dt());
    if (au && au->volume > 0.0f) {
        au->volume -= 0.5f * dt();
        return;
    }
    fadeOut = false;
    if (au) au->volume = 0.0f;
    object().SetActive(false);
}

eng::Routine AudioFadeIn::RainDuration() {
    co_await eng::Wait(random().Range(10, 59));
    fadeOut = true;
}

void RegisterAudioFadeIn() {
    eng::Registry::Define<AudioFadeIn>("AudioFadeIn")
        .Field("au", &AudioFadeIn::au)
        .Field("fadedIn", &AudioFadeIn::fadedIn)
        .Field("fadeOut", &AudioFadeIn::fadeOut)
        .Field("bg1", &AudioFadeIn::bg1)
        .Field("bg2", &AudioFadeIn::bg2)
        .Field("darkColor1", &AudioFadeIn::darkColor1)
        .Field("darkColor2", &AudioFadeIn::darkColor2)
        .Field("man", &AudioFadeIn::man);
}

}  // namespace game
