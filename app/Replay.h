#pragma once
// A replay file: one input event a line,
//   FRAME tap X Y | FRAME tap /OBJECT/PATH | FRAME hold X Y | FRAME release | FRAME back
// FRAME counts from 1 (the first frame); X and Y are fractions 0..1 of the view
// from its top left. A tap on an object's path lands where a finger would touch
// that object's collider on this screen, so one replay reaches the same buttons
// on screens of every shape. '#' starts a comment; blank lines are ignored.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace eng {
class World;
}

class Replay {
public:
    // Returns false with "FILE:LINE: message" on the first bad line.
    bool Load(const std::string& path, std::string& error);
    bool LoadText(const std::string& name, const std::string& text, std::string& error);
    // Applies this frame's events on top of the live input, in the world's view.
    // A tap on an object that cannot be touched now (hidden, covered, off screen)
    // is left out and said on stderr.
    void Apply(long frame, const eng::World& world, eng::InputState& input);

private:
    struct Event {
        enum Kind { kTap, kHold, kRelease, kBack } kind;
        float x = 0, y = 0;
        std::string path;  // the object a tap is aimed at; empty: at x, y
    };
    std::multimap<long, Event> events_;
    bool held_ = false;
    eng::Vec2 at_{};
};
