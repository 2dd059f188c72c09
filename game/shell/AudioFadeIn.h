#pragma once
// The run's rain shower: darkens two backgrounds and fades the rain sound in,
// then, a random 10 to 59 s after it appeared, fades both back and hides its own
// object.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class ManagerGame;

class AudioFadeIn : public eng::Behaviour {
public:
    eng::Link<eng::AudioSource> au;          // the rain sound; its volume starts as the scene sets it
    bool fadedIn = false;                    // the fade-in is complete; false
    bool fadeOut = false;                    // the shower is ending; false
    eng::Link<eng::Sprite> bg1, bg2;         // the two backgrounds that darken; empty
    eng::Color darkColor1{1, 1, 1, 1};       // bg1's shower colour; white
    eng::Color darkColor2{1, 1, 1, 1};       // bg2's shower colour; white
    eng::Link<ManagerGame> man;              // the run controller; its changePlace pauses the fade-in

    void Setup() override;
    void Step() override;
    eng::Routine RainDuration();

private:
    void FadeIn();
    void FadeOut();
};

void RegisterAudioFadeIn();

}  // namespace game
