#pragma once
// How many times a recorded frame fills its whole target: a clear, or a draw
// that reaches at least nine tenths of the target's pixels. Under a software
// graphics driver each such pass costs about as much as the rest of a frame, and
// a blended one more than an unblended one.
#include <vector>

#include "bench/DrawRecording.h"

namespace drawbench {

struct Passes {
    int full = 0;     // clears and full-target draws
    int blended = 0;  // of those, the draws that blend with what is under them
};

// Each frame's passes, in order. windowWidth, windowHeight: the window's size in
// output pixels.
std::vector<Passes> CountPasses(const Recording& recording, int windowWidth, int windowHeight);

}  // namespace drawbench
