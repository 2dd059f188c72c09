#pragma once
// Input as sampled at the start of a frame.
#include "engine/core/Math.h"

namespace eng {

struct InputState {
    bool tap = false;       // the primary pointer went down this frame
    bool held = false;      // the primary pointer is down
    Vec2 pointer{};         // pointer position in screen pixels, origin top left
    bool back = false;      // the back key (Escape) went down this frame
};

class Input {
public:
    bool tap() const { return state_.tap; }
    bool held() const { return state_.held; }
    Vec2 pointer() const { return state_.pointer; }
    bool back() const { return state_.back; }
    void Sample(const InputState& s) { state_ = s; }
    // A tap handled by the front-most object (a window over the game) reads as no
    // tap for the rest of the frame, so what lies under it does not act on it.
    void ConsumeTap() { state_.tap = false; }

private:
    InputState state_;
};

}  // namespace eng
