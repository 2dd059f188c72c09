// Mirefen in the browser: the page (web/page.js) turns its query string into
// the command line, mounts the save folder and reads the art; this opens the
// canvas, prepares the game and runs one frame per animation frame. There are
// no threads: the fonts open at load; the art is decoded and the sounds are
// rendered as frames want them, and the rest in slices between frames once the
// first picture is up.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/ProgressCommand.h"
#include "app/program/Session.h"
#include "app/web/ArtWait.h"
#include "engine/sdl/FontSet.h"
#include "game/GameTypes.h"

namespace {

// The save's folder is kept in IndexedDB by the page; where the browser
// refuses storage, the save lives in memory for this visit only.
constexpr const char* kSavedSave = "/save/progress.db";
constexpr const char* kMemorySave = "/memory/progress.db";
// Headless, frames run back to back for this long before the page gets its
// turn (and the canvas its picture).
constexpr double kHeadlessSliceMs = 12.0;

EM_JS(int, mirefen_storage_refused, (), { return Module.mirefenPage.storageRefused ? 1 : 0; });
EM_JS(int, mirefen_wants_progress_list, (), { return Module.mirefenPage.progressList ? 1 : 0; });
// True once after the page was hidden: the time it spent hidden is no frame time.
EM_JS(int, mirefen_take_resumed, (), { return Module.mirefenPage.takeResumed() ? 1 : 0; });
// After each frame: its number, the scene it ran in (a load it asked for shows
// from the next), whether it presented a picture (a frame that loads a scene
// keeps the last one) and whether the player tapped in it, the game's clock
// (seconds of frame time), whether the pause card shows, and the view's size in pixels.
EM_JS(void, mirefen_frame_done, (int frame, int scene, int presented, int tapped, double time, int paused,
                                 int viewWidth, int viewHeight), {
    Module.mirefenPage.frameDone(frame, scene, presented !== 0, tapped !== 0, time, paused !== 0, viewWidth,
                                 viewHeight);
});
EM_JS(void, mirefen_finished, (int code, const char* progress), {
    Module.mirefenPage.finished(code, progress ? UTF8ToString(progress) : null);
});

struct WebRun {
    Session session;
    long frame = 0;
    double last = 0.0;
    bool pictureShown = false;  // a frame has presented a picture
    bool finished = false;
};

void Finish(WebRun& run, int code) {
    run.finished = true;
    emscripten_cancel_main_loop();
    Session& s = run.session;
    if (code == 0) code = WriteRequestedOutputs(s);
    s.world->SetAudioSink(nullptr);
    CloseSave(s);
    s.mixer.reset();
    s.display.reset();
    std::string progress;
    if (mirefen_wants_progress_list()) {
        std::ostringstream out, err;
        RunProgressCommand({"list"}, s.options.savePath, out, err);
        progress = out.str() + err.str();
    }
    mirefen_finished(code, progress.empty() ? nullptr : progress.c_str());
}

// One world frame with this frame's input; false when it was the last.
bool Step(WebRun& run, eng::InputState& input, double measured) {
    Session& s = run.session;
    ++run.frame;
    AddScriptedInput(s, run.frame, input);
    s.world->Frame(input, measured);
    return !IsLastFrame(s, run.frame);
}

void Frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    Session& s = run.session;
    if (run.finished) return;
    double now = emscripten_get_now();
    if (mirefen_take_resumed()) run.last = now;
    eng::InputState input;
    if (!s.display->PollEvents(input)) return Finish(run, 0);
    // As on the desktop, a game that loses the player's eye (the tab hidden, the
    // window left) pauses, and waits for a tap to go on. The first frame's events
    // are the canvas's own making: SDL hides and shows its window again to give it
    // a GL context for the renderer, which is no leaving.
    if (s.display->TakeFocusLoss() && !s.options.headless && run.frame > 0) s.world->Pause();
    if (s.display->paused()) {
        if (s.mixer) s.mixer->SetPaused(true);
        run.last = now;
        return;
    }
    if (s.mixer) s.mixer->SetPaused(s.world->paused());
    s.world->screenSize = s.display->viewSize();
    const bool tapped = input.tap;
    const int scene = s.world->sceneNumber();
    bool more = true;
    bool presented = true;
    try {
        if (s.options.headless) {
            // Fixed 1/60 s steps as fast as the page allows; the input polled
            // goes to the first of them, and the canvas shows the last.
            do {
                more = Step(run, input, 1.0 / 60.0);
                input = eng::InputState{};
            } while (more && emscripten_get_now() - now < kHeadlessSliceMs);
            presented = ArtReadyFor(*s.world);
            if (presented) {
                s.display->Draw(*s.world);
                s.display->Present();
            }
        } else {
            more = Step(run, input, (now - run.last) / 1000.0);
            // A frame whose pictures are still being decoded keeps the last picture.
            presented = ArtReadyFor(*s.world) && DrawFrame(s, !more);
        }
    } catch (const eng::LoadError& e) {
        // A prefab cloned during play, or a scene loaded by the game, turned out bad.
        std::cerr << "mirefen: " << e.what() << "\n";
        return Finish(run, 2);
    }
    run.last = now;
    const eng::Vec2 view = s.display->viewSize();
    mirefen_frame_done(int(run.frame), scene, presented, tapped, s.world->time(), s.world->paused(), int(view.x),
                       int(view.y));
    if (!more) return Finish(run, 0);
    if (!presented) return;
    DecodeMoreArt();
    // The browser plays nothing before the first tap anyway: the output opens
    // in the frame after the first picture, and takes the sounds started before
    // it from where they have reached. Not in the first picture's own frame:
    // opening it takes tens of milliseconds, and the browser shows a frame's
    // picture only once the frame is over. One more sound is rendered after
    // each picture.
    if (s.mixer) s.sounds.RenderNext();
    else if (run.pictureShown) OpenSound(s);
    run.pictureShown = true;
}

int Start(WebRun& run, int argc, char** argv) {
    Session& s = run.session;
    std::string error;
    if (!ParseCommandLine(argc, argv, s.options, error)) {
        std::cerr << "mirefen: " << error << "\n";
        return 2;
    }
    if (s.options.progress || s.options.leaderboards) {
        std::cerr << "mirefen: the page plays the game; progress=list shows the save\n";
        return 2;
    }
    game::RegisterGameTypes();
    s.options.savePath = mirefen_storage_refused() ? kMemorySave : kSavedSave;
    s.soundsOnFirstUse = true;
    eng::sdl::DisplayOptions d;
    d.width = s.options.width;
    d.height = s.options.height;
    d.assetsDir = AssetsDir();
    d.title = "Mirefen";
    s.display = eng::sdl::Display::Open(d, error);
    if (!s.display) {
        std::cerr << "mirefen: " << error << "\n";
        return 1;
    }
    if (int code = Prepare(s); code != 0) return code;
    s.display->UseFonts(std::make_unique<eng::sdl::FontSet>());
    s.world->screenSize = s.display->viewSize();
    if (mirefen_storage_refused())
        s.world->ShowNotice("This browser keeps no saves for this page: play goes on, but progress is lost when it closes");
    s.bot.watchVideos = s.options.video == "ready";
    run.last = emscripten_get_now();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The page's file system is memory: disk caches of rasters and sounds would only double it.
    unsetenv("HOME");
    unsetenv("XDG_CACHE_HOME");
    static WebRun* run = new WebRun();  // lives as long as the page
    if (int code = Start(*run, argc, argv); code != 0) {
        mirefen_finished(code, nullptr);
        return code;
    }
    emscripten_set_main_loop_arg(Frame, run, 0, false);
    return 0;
}
