#pragma once
// The text of a countdown label, shared by the daily hunt and the pond's feeding
// clock: "1h 23m 20s", "59m 59s", "1h 00s", "59s".
#include <string>

namespace game {

// Hours only when there are any, minutes only when at least one is left after
// the hours, seconds always. A negative count reads "00s".
std::string CountdownText(float secLeft);

}  // namespace game
