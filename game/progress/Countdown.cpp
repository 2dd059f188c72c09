#include "game/progress/Countdown.h"

#include <cstdio>

namespace game {

std::string CountdownText(float secLeft) {
    // A countdown that ran out between two frames reads 00s, never negative seconds.
    if (secLeft < 0.0f) secLeft = 0.0f;
    std::string text;
    char part[24];
    if (secLeft >= 3600.0f) {
        int hours = int(secLeft / 3600.0f);
        std::snprintf(part, sizeof part, "%dh ", hours);
        text += part;
        secLeft -= float(hours) * 3600.0f;
    }
    if (secLeft >= 60.0f) {
        std::snprintf(part, sizeof part, "%02dm ", int(secLeft / 60.0f));
        text += part;
    }
    std::snprintf(part, sizeof part, "%02ds", int(secLeft) % 60);
    return text + part;
}

}  // namespace game
