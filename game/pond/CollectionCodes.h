#pragma once
// The digit formats of the saved collection and of "TurtleCode".
//
// The collection has 36 slots. Slot s lives in key group s / 9 (suffix "",
// "II", "III", "IV") at decimal digit s % 9 of each of five families: the ones
// and tens digits of the kind index, the two level parts (levels 1-9 and 10-18)
// and the experience toward the next level. "TurtleCode" holds one digit per
// turtle: digit n-1 is 1 when turtle n is owned.
#include <array>
#include <cstdint>
#include <string>

namespace game::codes {

inline constexpr int kSlots = 36;
inline constexpr int kSlotsPerGroup = 9;

inline constexpr const char* Tad = "FreeTadCode";
inline constexpr const char* Tens = "FreeTadCodeTens";
inline constexpr const char* Level = "FreeTadLevelCode";
inline constexpr const char* Level2 = "FreeTadLevelCode2";
inline constexpr const char* Exp = "FreeTadExpCode";

// Key of a family for the group of a slot: ("FreeTadCode", 9) is "FreeTadCodeII".
std::string KeyFor(const char* family, int slot);
// Key of a family for a group 0..3.
std::string GroupKey(const char* family, int group);
// 10^(slot % 9).
int32_t Weight(int slot);

// A kind the format can hold: 1..49 and not a multiple of ten.
inline bool Catchable(int32_t kind) { return kind > 0 && kind < 50 && kind % 10 != 0; }

// Turtle n (1..8) for a shop code 10^(n-1); 0 for any other code.
int TurtleOfCode(int32_t code);
// Which turtles a "TurtleCode" owns, tested digit by digit from turtle 8 down;
// returns the owned count. Negative codes own nothing.
int DecodeTurtles(int32_t code, std::array<bool, 8>& owned);

}  // namespace game::codes
