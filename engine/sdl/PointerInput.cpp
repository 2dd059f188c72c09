/*
 * Keeps the pointer's state between events and hands it out as a snapshot. Handle reduces events
 * to one position in output pixels, a held flag each for mouse and finger, and the tap and back
 * edges; Sample puts them together. Edges last until BeginFrame, so it must run before a frame's
 * events are handled, and Sample after them.
 */
#include "engine/sdl/PointerInput.h"

namespace eng::sdl {

void PointerInput::BeginFrame() {
    state_.tap = false;
    state_.back = false;
}

// The position stays where it was. A finger still on the glass is ignored from here on, since its
// motion and lift count only while fingerDown_ is set.
void PointerInput::Release() {
    mouseDown_ = false;
    fingerDown_ = false;
}

void PointerInput::Handle(const SDL_Event& e, Vec2 pixelsPerPoint, Vec2 outputSize) {
    // Both kinds of position end in output pixels: at 2 pixels per point, mouse x 100 becomes 200;
    // on an output 800 wide, touch x 0.5 becomes 400.
    auto mouseAt = [&](int x, int y) { pixels_ = {float(x) * pixelsPerPoint.x, float(y) * pixelsPerPoint.y}; };
    auto fingerAt = [&](float x, float y) { pixels_ = {x * outputSize.x, y * outputSize.y}; };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_) mouseAt(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseAt(e.button.x, e.button.y);
            if (!mouseDown_ && !fingerDown_) state_.tap = true;
            mouseDown_ = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseAt(e.button.x, e.button.y);
            mouseDown_ = false;
            break;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Only the first finger of a touch is the pointer; later fingers neither tap nor move it.
            if (fingerDown_ || mouseDown_) break;
            primaryFinger_ = e.tfinger.fingerId;
            fingerDown_ = true;
            fingerAt(e.tfinger.x, e.tfinger.y);
            state_.tap = true;
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) fingerAt(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && e.tfinger.fingerId == primaryFinger_) {
                fingerAt(e.tfinger.x, e.tfinger.y);
                fingerDown_ = false;
            }
            break;
        case SDL_KEYDOWN:
            // A held key keeps sending key-down events; skipping the repeats gives one back per
            // press.
            if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                state_.back = true;
            break;
        default:
            break;
    }
}

// The pointer is not clamped: with the view starting at x 100, pixel 40 gives -60.
InputState PointerInput::Sample(Vec2 viewOrigin) const {
    InputState s = state_;
    s.held = mouseDown_ || fingerDown_;
    s.pointer = pixels_ - viewOrigin;
    return s;
}

}  // namespace eng::sdl
