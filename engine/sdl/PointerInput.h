#pragma once
// Turns SDL's mouse, touch and key events into the engine's per-frame input.
//
// The primary pointer is the left mouse button or the first finger of a touch.
// SDL's mouse events synthesised from touches are ignored (and the reverse), so
// one touch is exactly one tap.
#include <SDL.h>

#include "engine/core/Input.h"

namespace eng::sdl {

class PointerInput {
public:
    // Starts a new frame: the "went down this frame" edges are cleared.
    void BeginFrame();
    // pixelsPerPoint: output pixels per window coordinate (2 on a 2x HiDPI screen);
    // outputSize: the window's size in pixels, for touch positions (which are 0..1).
    void Handle(const SDL_Event& event, Vec2 pixelsPerPoint, Vec2 outputSize);
    // Lets go of the pointer, for when the window loses focus mid-press.
    void Release();
    // The frame's input with the pointer relative to the view's top-left corner.
    InputState Sample(Vec2 viewOrigin) const;

private:
    InputState state_;
    Vec2 pixels_{};                // last pointer position in output pixels
    bool mouseDown_ = false;
    SDL_FingerID primaryFinger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace eng::sdl
