#pragma once
// Read-modify-write helpers on the saved progress store. Saved values are outside
// input, so sums saturate at the 32-bit limits instead of overflowing.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Store.h"

namespace game {

inline int32_t SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = int64_t(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

// Adds to an integer key and returns the new value.
inline int32_t AddToKey(eng::Store& store, const std::string& key, int64_t amount) {
    int32_t value = SaturatingAdd(store.GetInt(key), amount);
    store.SetInt(key, value);
    return value;
}

}  // namespace game
