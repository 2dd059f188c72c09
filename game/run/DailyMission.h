#pragma once
// The once-a-day free hunt. When the run scene loads, this decides whether the run
// is the daily hunt (24 h or more since the last one) and tells the run controller
// before its own set-up; on the end window it counts down to the next one.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class ManagerGame;

class DailyMission : public eng::Behaviour {
public:
    eng::Link<eng::TextLabel> timerText;    // countdown label on the end window
    eng::Link<eng::TextLabel> spottedText;  // caption of the hunt window; "Daily Hunt" when granted
    eng::Link<ManagerGame> man;             // the run controller

    void Setup() override;
    void Step() override;

private:
    uint64_t storeTime = 0;          // ticks of the last daily hunt, from "StartTimeForMission"
    float missionInterval = 86400.0f;  // seconds between two daily hunts (24 h)
    float totalSec = 0.0f;           // whole seconds since storeTime
    float secLeft = 0.0f;            // seconds until the next daily hunt
    uint64_t diff = 0;               // ticks since storeTime

    void MeasureSinceStoreTime();
};

void RegisterDailyMission();

}  // namespace game
