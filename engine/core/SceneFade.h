#pragma once
// The short fade at a scene change. The new scene comes in from a colour over
// its first frames while it already runs: nothing waits for the fade, no frame
// is added before the change, and the game under it plays and takes taps as
// if it were not there. It only changes what is drawn.
//
// A fade-out of the old scene was the alternative; it would have to hold the
// change back (or cover the old scene's last moments), lengthening every delay
// the game already has before a load.
#include <algorithm>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

struct SceneFade {
    float seconds = 0.2f;                      // how long the new scene takes to come in, in seconds; 0 draws none
    Color colour{0.04f, 0.12f, 0.14f, 1.0f};  // what the view is covered with as the scene changes; the dusk pond's deepest teal

    // The cover's opacity: 1 as a scene loads, falling evenly to 0 over `seconds`
    // of frame time; 0 before the first load.
    float Alpha() const { return seconds > 0.0f ? std::clamp(1.0f - float(age_ / seconds), 0.0f, 1.0f) : 0.0f; }
    void Start() { age_ = 0.0; }
    // Frame time passes for the fade even while the game is paused, so a pause
    // card is never left half covered.
    void Advance(double frameSeconds) { age_ += frameSeconds; }

private:
    double age_ = std::numeric_limits<double>::infinity();  // seconds since the last load; none yet
};

}  // namespace eng
