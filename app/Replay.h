#pragma once
// A replay file: one input event a line,
//   FRAME tap X Y | FRAME hold X Y | FRAME release | FRAME back
// FRAME counts from 1 (the first frame); X and Y are fractions 0..1 of the view
// from its top left. '#' starts a comment; blank lines are ignored.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Input.h"

class Replay {
public:
    // Returns false with "FILE:LINE: message" on the first bad line.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& name, const std::string& text, std::string& error);
    // Applies this frame's events on top of the live input; the view is `size` pixels.
    void Apply(long frame, eng::Vec2 size, eng::InputState& input);

private:
    struct Event {
        enum Kind { kTap, kHold, kRelease, kBack } kind;
        float x = 0, y = 0;
    };
    std::multimap<long, Event> events_;
    bool held_ = false;
    eng::Vec2 at_{};
};
