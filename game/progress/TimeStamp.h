#pragma once
// The text form of the saved time stamps ("StartTime", "StartTimeForMission"):
// local time as ticks of 100 ns since 0001-01-01, in plain decimal digits.
#include <cstdint>
#include <string>

namespace game {

// Plain decimal digits: no sign, separators or leading zeros; 0 is "0".
std::string FormatTicks(uint64_t ticks);

// Reads 1 to 20 ASCII digits whose value fits in 64 bits into out and returns
// true. Any other text returns false and leaves out as it was: saved texts are
// outside input.
bool ParseTicks(const std::string& text, uint64_t& out);

}  // namespace game
