/*
 * Opens either a window or an offscreen software surface, then serves the game loop on it:
 * PollEvents gathers input, Draw renders the world and Present shows the result. The scene is
 * drawn into viewTarget_ when the view does not fill the output or the last frame must be kept,
 * and is then copied over the letterbox; without that texture it is drawn straight to the output.
 * UpdateLayout derives the output size, view_ and viewTarget_ together, and both PollEvents and
 * Draw call it, so a resize is picked up before anything uses them.
 */
#include "engine/sdl/Display.h"

#include <SDL.h>

#include <initializer_list>

#include "engine/sdl/ArtCache.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/PointerInput.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/WindowSetup.h"

namespace eng::sdl {

Display::Display() = default;

// Start can fail at any step, so each handle is checked before it is destroyed.
Display::~Display() {
    // Textures go before the renderer that owns them.
    scene_.reset();
    text_.reset();
    art_.reset();
    if (viewTarget_ != nullptr) SDL_DestroyTexture(viewTarget_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // The software renderer draws into this surface, so it is freed only after the renderer.
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    // Only what was started here: the mixer keeps its own audio subsystem.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// When Start fails, the half-started Display is destroyed on return, which undoes the steps that
// had succeeded; error holds the reason.
std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string& error) {
    std::unique_ptr<Display> display(new Display());
    if (!display->Start(options, error)) return nullptr;
    return display;
}

bool Display::Start(const DisplayOptions& o, std::string& error) {
    if (o.width <= 0 || o.height <= 0) {
        error = "the window size must be positive";
        return false;
    }
    offscreen_ = o.offscreen;
    keepsLastFrame_ = o.keepsLastFrame;
    if (offscreen_) {
        if (o.videoStarted) o.videoStarted();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        // One check covers both calls: without a surface no renderer is made, and renderer_ stays
        // null.
        if (renderer_ == nullptr) {
            error = std::string("could not make an offscreen image: ") + SDL_GetError();
            return false;
        }
    } else {
        // One touch is one tap: no mouse events made from touches, nor touches from the mouse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display is available (") + SDL_GetError() +
                    "); --headless runs the game without one";
            return false;
        }
        // Set before the next check, so that a failure from here on still shuts the subsystem down
        // in the destructor.
        videoStarted_ = true;
        if (!VideoHasDisplay()) {
            error = "no display is available; --headless runs the game without one";
            return false;
        }
        if (o.videoStarted) o.videoStarted();
        window_ = CreateGameWindow(o.title.c_str(), o.width, o.height);
        if (window_ == nullptr) {
            error = std::string("could not open the window: ") + SDL_GetError();
            return false;
        }
        renderer_ = CreateGameRenderer(window_);
        if (renderer_ == nullptr) {
            error = std::string("could not start drawing in the window: ") + SDL_GetError();
            return false;
        }
    }
    art_ = std::make_unique<ArtCache>(renderer_, o.assetsDir + "/art");
    text_ = std::make_unique<TextCache>(renderer_);
    scene_ = std::make_unique<SceneRenderer>(renderer_, *art_, *text_);
    input_ = std::make_unique<PointerInput>();
    letterbox_ = std::make_unique<Letterbox>();
    UpdateLayout();
    return true;
}

// Does nothing while the output size is unchanged, so calling it several times a frame is cheap.
void Display::UpdateLayout() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    if (w == outputWidth_ && h == outputHeight_) return;
    outputWidth_ = w;
    outputHeight_ = h;
    // Offscreen the image is laid out as a window of its size would be.
    view_ = FitView(w, h);
    // The kept picture goes with the old texture, so SaveScreenshot refuses until Draw has run
    // again.
    drawn_ = false;
    if (viewTarget_ != nullptr) SDL_DestroyTexture(viewTarget_);
    viewTarget_ = nullptr;
    // A view of {275, 0, 450, 800} in a 1000 x 800 output leaves bars and needs the texture; {0,
    // 0, 1000, 800} needs it only when the last frame is to be kept.
    bool fillsWindow = view_ == ViewRect{0, 0, w, h};
    if (view_.w <= 0 || view_.h <= 0 || (fillsWindow && !keepsLastFrame_)) return;
    viewTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, view_.w, view_.h);
    // Placed one to one in the window, never blended with what is under it.
    if (viewTarget_ != nullptr) SDL_SetTextureBlendMode(viewTarget_, SDL_BLENDMODE_NONE);
}

void Display::ReleaseTextures() {
    art_->ReleaseTextures();
    text_->ReleaseTextures();
    scene_->ReleaseTextures();
    if (viewTarget_ != nullptr) SDL_DestroyTexture(viewTarget_);
    viewTarget_ = nullptr;
    // A size of zero defeats the early return in UpdateLayout, which would otherwise see the same
    // size and leave viewTarget_ null.
    outputWidth_ = outputHeight_ = 0;
    UpdateLayout();
}

// Returns false when the event asks the game to close, true otherwise.
bool Display::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // Once focus is gone, the event that ends a press may never arrive here.
                input_->Release();
                focusLost_ = true;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            focusLost_ = true;
            input_->Release();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            break;
        case SDL_RENDER_DEVICE_RESET:
            ReleaseTextures();
            break;
        default: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            // A window 400 points wide with an output of 800 pixels gives 2. A zero window size
            // gives 1 instead of a division by zero.
            Vec2 pixelsPerPoint{ww > 0 ? float(outputWidth_) / float(ww) : 1.0f,
                                wh > 0 ? float(outputHeight_) / float(wh) : 1.0f};
            input_->Handle(e, pixelsPerPoint, Vec2{float(outputWidth_), float(outputHeight_)});
            break;
        }
    }
    return true;
}

bool Display::PollEvents(InputState& input) {
    input = InputState{};
    if (offscreen_) return true;
    input_->BeginFrame();
    bool open = true;
    SDL_Event e;
    // While paused, waits up to 100 ms for an event instead of spinning. The wait removes the
    // event from the queue, so it is handled here before the rest are drained.
    if (paused_ && SDL_WaitEventTimeout(&e, 100)) open = Handle(e) && open;
    while (SDL_PollEvent(&e)) open = Handle(e) && open;
    Uint32 flags = SDL_GetWindowFlags(window_);
    paused_ = background_ || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    // Comes before Sample, which takes the view's corner: a resize among the events just handled
    // may have moved it.
    UpdateLayout();
    input = input_->Sample(Vec2{float(view_.x), float(view_.y)});
    return open;
}

void Display::UseFonts(std::unique_ptr<FontSet> fonts) { text_->UseFonts(std::move(fonts)); }

void Display::UseFullScreen(bool on) {
    if (offscreen_ || window_ == nullptr) return;
    // The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so the whole mask is compared; a
    // plain nonzero test would also match exclusive full screen.
    const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (now != on) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Draws a few tiny shapes in the blend modes real frames use, so that the driver prepares its code
// for them here.
void Display::WarmUp() {
    if (offscreen_ || view_.w <= 0 || view_.h <= 0) return;
    // Three by three: the driver makes other code for textures whose sides are
    // powers of two, and the art's and the text's are not. With a one-pixel
    // picture, a start with an empty driver cache compiled both and was 10 ms slower.
    constexpr int kSide = 3;
    SDL_Texture* pixels = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (pixels == nullptr) return;
    const Uint32 white[kSide * kSide] = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                                         0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
    SDL_UpdateTexture(pixels, nullptr, white, kSide * 4);
    // As ArtCache makes its textures and QuadPainter draws them.
    SDL_SetTextureScaleMode(pixels, SDL_ScaleModeLinear);
    // The same target Draw will use; null means the window itself.
    SDL_SetRenderTarget(renderer_, viewTarget_);
    // Applies only to the untextured triangle below; textured geometry takes its texture's own
    // blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const SDL_Color c{255, 255, 255, 255};
    const SDL_Vertex corners[4] = {{{0, 0}, c, {0, 0}}, {{1, 0}, c, {1, 0}}, {{1, 1}, c, {1, 1}}, {{0, 1}, c, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
        SDL_SetTextureBlendMode(pixels, mode);
        SDL_RenderGeometry(renderer_, pixels, corners, 4, indices, 6);
        // SDL queues draw commands; the flush hands this mode's draw to the driver now.
        SDL_RenderFlush(renderer_);
    }
    // Untextured blended drawing, as Trails draws: one fully transparent corner.
    const SDL_Color clear{255, 255, 255, 0};
    const SDL_Vertex corner[3] = {{{0, 0}, clear, {0, 0}}, {{1, 0}, clear, {0, 0}}, {{0, 1}, clear, {0, 0}}};
    SDL_RenderGeometry(renderer_, nullptr, corner, 3, nullptr, 0);
    SDL_RenderFlush(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(pixels);
}

void Display::Draw(World& world) {
    UpdateLayout();
    if (view_.w <= 0 || view_.h <= 0) return;
    // Both caches start their frame before the scene draws: ArtCache stamps rasters with the frame
    // number and never evicts those stamped with the current one.
    art_->BeginFrame();
    text_->BeginFrame();
    SDL_SetRenderTarget(renderer_, viewTarget_);
    scene_->Draw(world, viewSize());
    if (viewTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer_, nullptr);
        letterbox_->Draw(renderer_, outputWidth_, outputHeight_, view_);
        SDL_Rect place{view_.x, view_.y, view_.w, view_.h};
        SDL_RenderCopy(renderer_, viewTarget_, nullptr, &place);
    }
    drawn_ = true;
}

void Display::Present() {
    if (offscreen_) {
        // There is nothing to present offscreen, but queued commands must still be carried out for
        // the surface to hold the frame.
        SDL_RenderFlush(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    // The first frame is on screen: the driver's unblended drawing may be compiled now (WarmUp).
    scene_->UseUnblended();
}

bool Display::SaveScreenshot(const std::string& pngPath, std::string& error) {
    if (!drawn_) {
        error = "no frame has been drawn";
        return false;
    }
    // Offscreen the whole image, as a window of its size shows it; a window's own
    // pixels are gone once presented, so there the view is read from its texture.
    if (offscreen_) return WritePng(renderer_, nullptr, outputWidth_, outputHeight_, pngPath, error);
    // Happens when the view fills the window and keepsLastFrame_ is off, or when the texture could
    // not be made.
    if (viewTarget_ == nullptr) {
        error = "the last frame was not kept for a screenshot";
        return false;
    }
    return WritePng(renderer_, viewTarget_, view_.w, view_.h, pngPath, error);
}

}  // namespace eng::sdl
