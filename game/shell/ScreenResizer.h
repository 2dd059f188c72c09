#pragma once
// Fits a scene's framing to very tall screens (narrower than 0.51 width per
// height) once, when its object first becomes active: widens the camera's view,
// optionally lowers the camera, moves the side limits out and corrects the target
// of the pond's opening camera move. Ordinary screens keep the scene as built.
//
// The screen is the game view the engine reports (World::screenSize): the window's
// view in a window, the --window size headless.
#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class CamLerp;

class ScreenResizer : public eng::Behaviour {
public:
    eng::Link<eng::Camera> cam;               // the camera whose view is widened
    bool shiftDown = false;                   // also lower this object (the camera) by 0.2
    eng::ObjectLink leftLimit;                // the left limit object, or empty
    eng::ObjectLink rightLimit;               // the right limit object (moved only with leftLimit)
    eng::Link<CamLerp> camLerp;               // the opening move whose target follows, or empty

    void Setup() override;
};

void RegisterScreenResizer();

}  // namespace game
