#pragma once
// The pond's opening camera move: hold on the splash view, then glide to the
// pond view, then remove itself. A tap skips the rest of the move: a player who
// has seen the splash is put at the pond at once (a faster glide still made
// every launch wait over seven seconds, with a play button in sight that did
// nothing).
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class PondManager;
class SwipeManager;
class TitleDown;

class CamLerp : public eng::Behaviour {
public:
    eng::Vec3 toPos{};                        // the pond view position, the end of the move
    eng::Vec3 pos{};                          // where the camera is heading now
    eng::Link<TitleDown> down;                // the title that drifts during the move
    eng::Link<SwipeManager> swipeMan;         // the pond view pan
    eng::Link<PondManager> man;               // the pond controller
    float speed = 1.0f;                       // units per second; 1.7 after a tap

    void Setup() override;
    void Step() override;
    eng::Routine StartMove();
};

void RegisterCamLerp();

}  // namespace game
