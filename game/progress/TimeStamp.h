#pragma once
// The text form of the saved time stamps ("StartTime", "StartTimeForMission"):
// local time as ticks of 100 ns since 0001-01-01, in plain decimal digits.
#include <cstdint>
#include <string>

#include "engine/core/Store.h"

namespace game {

// Plain decimal digits: no sign, separators or leading zeros; 0 is "0".
std::string FormatTicks(uint64_t ticks);

// Reads 1 to 20 ASCII digits whose value fits in 64 bits into out and returns
// true. Any other text returns false and leaves out as it was: saved texts are
// outside input.
bool ParseTicks(const std::string& text, uint64_t& out);

// Reads a saved time stamp into out, first writing now under the key when it is
// absent. Only the game writes these keys, always as digits, so any other text
// is a damaged save: it is rewritten as now, out becomes now, and the unreadable
// text is returned (empty when the stamp was fine).
std::string ReadStamp(eng::Store& store, const std::string& key, uint64_t now, uint64_t& out);

}  // namespace game
