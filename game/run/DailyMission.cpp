#include "game/run/DailyMission.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Printable.h"
#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/progress/Countdown.h"
#include "game/progress/Keys.h"
#include "game/progress/TimeStamp.h"
#include "game/run/ManagerGame.h"

namespace game {

void DailyMission::Setup() {
    eng::Store& saved = store();
    uint64_t now = world().clock().Now();
    // An unreadable stamp restarts the clock from now (no daily hunt this run, the
    // next one 24 h away); it is rewritten, so the log line comes once.
    std::string unreadable = ReadStamp(saved, keys::StartTimeForMission, now, storeTime);
    if (!unreadable.empty())
        Log("StartTimeForMission " + eng::Quoted(unreadable) + " is not a time stamp; the daily hunt counts from now");

    // A stored time after now (the clock was set back) wraps to a huge difference
    // and so counts as more than a day.
    MeasureSinceStoreTime();
    if (totalSec >= missionInterval) {
        if (man) {
            man->spotted = true;
            man->dailyMission = true;
        }
        if (spottedText) spottedText->text = "Daily Hunt";
        // The next daily hunt is 24 h from now, not from when this one fell due.
        saved.SetText(keys::StartTimeForMission, FormatTicks(now));
    }
    // Out of the way until the end window; GameOver shows it again.
    object().SetActive(false);
}

void DailyMission::Step() {
    // Once the interval is reached the label keeps its last text; in a daily-hunt
    // run that is the scene's own text.
    if (totalSec >= missionInterval) return;
    MeasureSinceStoreTime();
    secLeft = missionInterval - totalSec;
    if (timerText) timerText->text = CountdownText(secLeft);
}

void DailyMission::MeasureSinceStoreTime() {
    diff = world().clock().Now() - storeTime;
    totalSec = float(diff / eng::Clock::kTicksPerSecond);
}

void RegisterDailyMission() {
    // Before the run controller (order 0), whose set-up reads spotted and dailyMission.
    eng::Registry::Define<DailyMission>("DailyMission")
        .Order(-10)
        .Field("timerText", &DailyMission::timerText)
        .Field("spottedText", &DailyMission::spottedText)
        .Field("man", &DailyMission::man);
}

}  // namespace game
