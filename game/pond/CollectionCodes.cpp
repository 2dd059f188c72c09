#include "game/pond/CollectionCodes.h"

namespace game::codes {

namespace {
constexpr const char* kSuffix[4] = {"", "II", "III", "IV"};
}

std::string GroupKey(const char* family, int group) { return std::string(family) + kSuffix[group & 3]; }

std::string KeyFor(const char* family, int slot) {
    // The insertion picks the group by thresholds 27, 18 and 9, which is slot / 9
    // for every slot of the format.
    int group = slot >= 27 ? 3 : slot >= 18 ? 2 : slot >= 9 ? 1 : 0;
    return GroupKey(family, group);
}

int32_t Weight(int slot) {
    int32_t w = 1;
    for (int p = slot % kSlotsPerGroup; p > 0; --p) w *= 10;
    return w;
}

int TurtleOfCode(int32_t code) {
    int32_t w = 1;
    for (int n = 1; n <= 8; ++n, w *= 10)
        if (code == w) return n;
    return 0;
}

int DecodeTurtles(int32_t code, std::array<bool, 8>& owned) {
    owned.fill(false);
    int count = 0;
    // Top down: turtle 8 when the value exceeds 9,999,999, ... turtle 1 when
    // anything above 0 is left. Each match takes its weight off.
    int32_t w = 10'000'000;
    for (int n = 8; n >= 1; --n, w /= 10) {
        if (code >= w) {
            owned[size_t(n - 1)] = true;
            ++count;
            code -= w;
        }
    }
    return count;
}

}  // namespace game::codes
