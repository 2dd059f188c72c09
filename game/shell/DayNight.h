#pragma once
// Cross-fades six background and light pictures between the day, evening and
// night looks; every look whose flag is set is stepped each frame.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class DayNight : public eng::Behaviour {
public:
    bool day = false;                        // apply the day look; set at set-up
    bool evening = false;                    // apply the evening look; false
    bool night = false;                      // apply the night look; false
    eng::Link<eng::Sprite> bg1, bg2;         // the two day backgrounds; empty
    eng::Link<eng::Sprite> nightBg1, nightBg2;  // the two night backgrounds; empty
    eng::Link<eng::Sprite> light1, light2;   // the two light overlays; empty
    eng::Color roseRed{1, 1, 1, 1};          // colour of light2; white
    eng::Color darkColor{1, 1, 1, 1};        // colour of nightBg2 (its alpha is the night's); white

    void Setup() override;
    void Step() override;

private:
    // Targets in the order bg1, bg2, light1, light2, nightBg1, nightBg2.
    using Look = std::array<eng::Color, 6>;
    void StepLook(const Look& targets);
    void ColourStep(eng::Sprite& sprite, eng::Color target);
};

void RegisterDayNight();

}  // namespace game
