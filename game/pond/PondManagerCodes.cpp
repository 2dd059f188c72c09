// The collection codes: decoding the twenty saved digit codes into the slot
// lists, inserting a catch, and writing back a feed's experience and levels.
#include <algorithm>
#include <string>

#include "engine/core/Store.h"
#include "game/pond/CollectionCodes.h"
#include "game/pond/PondManager.h"
#include "game/progress/Progress.h"

namespace game {

namespace {
// Takes the digit at a weight off the remaining value by repeated subtraction, at
// most 9 units: a value with ten or more units at one weight leaves the excess to
// the next lower weight. Negative values hold no digits.
int32_t TakeDigit(int32_t& rest, int32_t weight) {
    int32_t digit = 0;
    while (rest >= weight && digit < 9) {
        rest -= weight;
        ++digit;
    }
    return digit;
}
}  // namespace

void PondManager::FirstStartCodes() {
    eng::Store& saved = store();
    saved.SetInt(codes::Tad, 1);
    saved.SetInt(codes::Level, 1);
    saved.SetInt(codes::Tens, 0);
    saved.SetInt(codes::Exp, 0);
}

void PondManager::SetUpPond() {
    tadIndexes.assign(codes::kSlots, -1);
    tadLevel.assign(codes::kSlots, -1);
    tadExp.assign(codes::kSlots, -1);
    DecodeFamily(codes::Tad, &PondManager::CalculateTad);
    DecodeFamily(codes::Tens, &PondManager::AddTens);
    DecodeFamily(codes::Level, &PondManager::CalculateLevel);
    DecodeFamily(codes::Level2, &PondManager::CalculateLevel2);
    DecodeFamily(codes::Exp, &PondManager::CalculateExp);
}

void PondManager::DecodeFamily(const char* family, DigitStep step) {
    codeStarted = false;
    // Groups "IV" down to group 0, each key from weight 10^8 down to 1: slots 35 to 0.
    for (int group = 3; group >= 0; --group) {
        int32_t rest = store().GetInt(codes::GroupKey(family, group));
        int32_t weight = 100'000'000;
        for (int p = codes::kSlotsPerGroup - 1; p >= 0; --p, weight /= 10)
            rest = (this->*step)(rest, weight, group * codes::kSlotsPerGroup + p);
    }
}

int32_t PondManager::CalculateTad(int32_t initCode, int32_t code, int32_t indexxxxx) {
    int32_t digit = TakeDigit(initCode, code);
    if (digit != 0) codeStarted = true;
    if (codeStarted) {
        int32_t& kind = tadIndexes[size_t(indexxxxx)];
        if (kind == -1) kind = 0;
        kind += digit;
        ++whereToPut;
    }
    return initCode;
}

int32_t PondManager::AddTens(int32_t initCode, int32_t code, int32_t indexxxxx) {
    int32_t digit = TakeDigit(initCode, code);
    // A tens digit over an empty slot belongs to no tadpole (a damaged save): it
    // is read and dropped, so an empty slot stays -1 and never names a kind.
    int32_t& kind = tadIndexes[size_t(indexxxxx)];
    if (kind != -1) kind += 10 * digit;
    return initCode;
}

int32_t PondManager::CalculateLevel(int32_t initCode, int32_t code, int32_t indexxxxx) {
    AddStartedDigit(tadLevel, size_t(indexxxxx), TakeDigit(initCode, code));
    return initCode;
}

// From the family's first non-zero digit down, a slot's entry (-1 read as 0)
// gains its digit. Above it the entry is removed: walking down from slot 35
// that is always the last entry, so the list is cut down to the slots from the
// first non-zero digit down.
void PondManager::AddStartedDigit(std::vector<int32_t>& list, size_t slot, int32_t digit) {
    if (digit != 0) codeStarted = true;
    if (codeStarted) {
        if (slot >= list.size()) return;
        if (list[slot] == -1) list[slot] = 0;
        list[slot] += digit;
    } else if (slot < list.size()) {
        list.erase(list.begin() + std::ptrdiff_t(slot));
    }
}

int32_t PondManager::CalculateLevel2(int32_t initCode, int32_t code, int32_t indexxxxx) {
    size_t slot = size_t(indexxxxx);
    // Slots beyond the levels read consume nothing; their digits carry down.
    if (slot >= tadLevel.size()) return initCode;
    tadLevel[slot] += TakeDigit(initCode, code);
    return initCode;
}

int32_t PondManager::CalculateExp(int32_t initCode, int32_t code, int32_t indexxxxx) {
    AddStartedDigit(tadExp, size_t(indexxxxx), TakeDigit(initCode, code));
    // Slots removed above the first digit come back as experience 0.
    while (tadExp.size() < tadLevel.size()) tadExp.push_back(0);
    return initCode;
}

bool PondManager::InsertCatch(int32_t kind) {
    if (!codes::Catchable(kind)) return false;
    if (std::find(tadIndexes.begin(), tadIndexes.end(), kind) != tadIndexes.end()) return false;
    // A full pond has no digit left for the catch: writing at slot 36 would land
    // in group 0 again and corrupt slot 0, so the catch is refused instead.
    if (whereToPut < 0 || whereToPut >= codes::kSlots) return false;

    int32_t tens = kind >= 41 ? 4 : kind >= 31 ? 3 : kind >= 21 ? 2 : kind >= 11 ? 1 : 0;
    int32_t ones = kind - 10 * tens;
    int slot = whereToPut;
    // The reduced slot is the digit position within the group.
    whereToPut = slot % codes::kSlotsPerGroup;
    RaiseDigit(codes::Tad, slot, ones);
    RaiseDigit(codes::Tens, slot, tens);
    RaiseDigit(codes::Level, slot, 1);
    // The new tadpole is level 1 with no experience; decode again. whereToPut is
    // not reset before this and is not used again in this set-up.
    SetUpPond();
    return true;
}

void PondManager::WriteFeedGain(int32_t slot, int32_t exp, int32_t maxExp, int32_t level) {
    if (slot < 0 || slot >= codes::kSlots) return;
    eng::Store& saved = store();
    int32_t weight = codes::Weight(slot);
    if (exp < maxExp) {
        AddToKey(saved, codes::KeyFor(codes::Exp, slot), weight);
        return;
    }
    // The stored digit was exp - 1; the level-up clears it.
    AddToKey(saved, codes::KeyFor(codes::Exp, slot), -int64_t(exp - 1) * weight);
    if (level + 1 <= 9)
        RaiseDigit(codes::Level, slot, 1);
    else if (level + 1 <= 18)
        RaiseDigit(codes::Level2, slot, 1);
}

// Adds to one slot's digit of a family. A digit that would pass 9 (only a
// damaged save can hold one that high) is left as it is: the sum would carry
// into the next slot's digit.
void PondManager::RaiseDigit(const char* family, int32_t slot, int32_t amount) {
    eng::Store& saved = store();
    std::string key = codes::KeyFor(family, slot);
    int32_t weight = codes::Weight(slot);
    int32_t value = saved.GetInt(key);
    int32_t digit = value >= 0 ? (value / weight) % 10 : 0;
    if (digit + amount > 9) {
        Log("digit of slot " + std::to_string(slot) + " in " + key + " would pass 9; left as it is");
        return;
    }
    AddToKey(saved, key, int64_t(amount) * weight);
}

}  // namespace game
