#pragma once
// A small hand-made pond for the panel tests: camera, catalogue, pond
// controller, comment box, coin counter, gift button, the panels' prefabs and
// a few tadpoles built the way the pond's pool builds them.
#include <string>

#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace eng {
class Object;
}

namespace game {
class PondManager;
}

namespace testing_support {

struct PanelWorld {
    TestWorld tw;
    eng::Object* camera = nullptr;
    game::PondManager* pond = nullptr;

    PanelWorld();
    eng::Object& Find(const std::string& path) const;
    // A pond tadpole at a world point: tag "Tadpole", collider, Swim, Look/{Trail, Marker}.
    eng::Object& AddTadpole(const std::string& name, eng::Vec2 at, int level, int exp, int maxExp);
    // Taps the centre of an object (its world position plus its collider's offset).
    void TapObject(const eng::Object& target);
    // One frame of the pointer at a screen point (pixels): down this frame or held.
    void Pointer(eng::Vec2 screen, bool tap);
};

}  // namespace testing_support
