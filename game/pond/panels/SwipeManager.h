#pragma once
// Drags the pond view sideways between two limits when the pond is crowded,
// and pulls it back to its origin while a panel is open.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class SwipeManager : public eng::Behaviour {
public:
    eng::Link<eng::Camera> cam;               // turns screen points into world points
    eng::Vec3 startPos{};                     // world point where the finger went down
    eng::Vec3 currentPos{};                   // world point of the held finger
    float xDifference = 0.0f;                 // currentPos.x - startPos.x
    float startX = 0.0f;                      // local x of the panned object at the touch
    float yPos = 0.0f;                        // world y of the panned object at the touch
    eng::ObjectLink characterMenu;            // the panned object
    float destination = 0.0f;                 // wanted local x of the panned object
    bool reset = false;                       // pin the view just inside the lower limit
    bool backToOri = false;                   // pull the view back to the lower limit
    float upperLimit = 0.0f;                  // largest local x
    float bottomLimit = 0.0f;                 // smallest local x, and the origin

    void Step() override;

private:
    eng::Vec2 ViewCentre() const;
    eng::Vec3 PointerInWorld() const;
    eng::Vec2 viewAtTouch_{};                 // where the camera stood when the finger went down
};

void RegisterSwipeManager();

}  // namespace game
