#pragma once
// The one seedable random source. Integer ranges include both ends; float
// ranges are closed intervals.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    int Range(int lo, int hi);           // lo..hi inclusive; lo when hi < lo
    float Range(float lo, float hi);     // [lo, hi]
    uint64_t Next();

private:
    uint64_t s_[4];
};

}  // namespace eng
