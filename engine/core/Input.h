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

private:
    InputState state_;
};

}  // namespace eng
