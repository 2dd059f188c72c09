#pragma once
// The game's window (or, for --headless --screenshot, an offscreen image), its
// input and its drawing. The only part of the SDL layer the app talks to.
//
// A frame: PollEvents, set world.screenSize = viewSize(), run the world's frame,
// Draw, Present. While paused() the app runs no frames.
//
// A view that fills the window is drawn straight into it. A letterboxed one is
// drawn into a texture of its size, which is placed in the window after the bars
// around it are drawn; only the bars' part of the window is drawn twice.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/sdl/ViewFit.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace eng {
class World;
}

namespace eng::sdl {

class ArtCache;
class FontSet;
class Letterbox;
class PointerInput;
class SceneRenderer;
class TextCache;

struct DisplayOptions {
    int width = 540;         // window width in window coordinates (image width in pixels offscreen); 540
    int height = 960;        // window height in window coordinates (image height offscreen); 960
    bool offscreen = false;  // draw into memory, with no window and no video subsystem; false
    std::string assetsDir;   // the folder holding art/; empty (the working directory)
    // Called once SDL's video has started (at once offscreen), before the window
    // is made: work started here runs beside the window's opening. Other threads
    // running while SDL starts its video slow that start down; the window's
    // opening after it is not slowed. Not called when the video cannot start.
    std::function<void()> videoStarted;
    // The last frame is saved (--screenshot): windowed, the view is drawn into a
    // texture that still holds it after the present. Otherwise a view that fills
    // the window is drawn straight into it. false
    bool keepsLastFrame = false;
    std::string title{};  // the window's title; none
};

class Display {
public:
    // nullptr with a message in `error` when the window or renderer cannot start.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Reads the window's events into this frame's input; false once the user
    // closed the window. While paused it waits briefly for events instead of
    // returning at once, so a minimised game uses no processor. Offscreen: empty input.
    bool PollEvents(InputState& input);
    // The window is minimised or hidden.
    bool paused() const { return paused_; }
    // Whether the window lost its focus, was minimised or hidden, or the app was
    // sent to the background since the last call: the game pauses then (World::Pause).
    bool TakeFocusLoss() { return std::exchange(focusLost_, false); }
    // The game view's size in real pixels; pointer positions are in this space.
    Vec2 viewSize() const { return {float(view_.w), float(view_.h)}; }

    // Draws text with fonts opened ahead (on another thread while the window
    // opened) instead of opening them at the first text.
    void UseFonts(std::unique_ptr<FontSet> fonts);

    // Has a software graphics driver compile, once the first frame is on screen,
    // code that later frames need and the first frame did not: unblended drawing
    // (opaque pictures: the first frame blends everything, and Present lets the
    // frames after it draw them unblended), and blended drawing after it, which
    // the driver compiles anew (llvmpipe with an empty driver cache: some 80 ms),
    // and untextured blended drawing (the trails), which a first visit to the pond
    // met on its second frame (50-70 ms). It draws a tiny picture into one pixel
    // of the view, which the next Draw covers, and a transparent corner.
    // Nothing is drawn ahead of the first frame: llvmpipe compiles its vertex
    // processing anew at the fifth draw call of the process (25 ms on a first
    // launch), and a paused start's first frame makes four, so one more would
    // bring that compile into it; these draws take it after the first present.
    void WarmUp();
    void Draw(World& world);
    void Present();
    // Puts the window in full screen (the desktop's mode) or back; a change only.
    void UseFullScreen(bool on);
    // The last drawn frame's view as a PNG; windowed, only with keepsLastFrame.
    bool SaveScreenshot(const std::string& pngPath, std::string& error);

private:
    Display();
    bool Start(const DisplayOptions& options, std::string& error);
    // Handles one event; false when it asks to quit.
    bool Handle(const SDL_Event& event);
    // Follows the window's pixel size: the view's place and its target texture.
    void UpdateLayout();
    void ReleaseTextures();

    bool offscreen_ = false;
    bool videoStarted_ = false;
    bool paused_ = false;
    bool background_ = false;  // the system sent the app to the background
    bool focusLost_ = false;   // see TakeFocusLoss
    bool drawn_ = false;
    bool keepsLastFrame_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // offscreen image
    SDL_Renderer* renderer_ = nullptr;
    // Windowed and letterboxed, or keeping the last frame: the view is drawn here,
    // then placed in the window; nullptr when it is drawn straight into the window.
    SDL_Texture* viewTarget_ = nullptr;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    ViewRect view_;
    std::unique_ptr<ArtCache> art_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<PointerInput> input_;
    std::unique_ptr<Letterbox> letterbox_;
};

}  // namespace eng::sdl
