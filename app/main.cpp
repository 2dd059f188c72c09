// Mirefen on the desktop: initialise, run frames in a loop, shut down.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "app/Dump.h"
#include "app/LeaderboardsCommand.h"
#include "app/ProgressCommand.h"
#include "app/program/Session.h"
#include "engine/core/DiskCache.h"
#include "engine/sdl/FontFinder.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/RasterCache.h"
#include "engine/sdl/VectorLibrary.h"
#include "engine/store/SavePaths.h"
#include "game/GameTypes.h"

namespace {

// Lowers the calling thread's priority (on Linux a thread's nice value is its
// own). The preparing threads have tens of milliseconds to spare before the
// window is ready; at the main thread's priority they delayed its opening by
// a few milliseconds.
void YieldToTheWindow() { setpriority(PRIO_PROCESS, 0, 10); }

// On a first launch the art is rasterised as it is first drawn, which needs the
// vector libraries (some 15 ms to load). They load on the fonts' helper, after
// the fonts, while the window and the graphics driver are still starting, so
// the first frame does not wait for them. A start that finds rasterised art on
// disk seldom needs them, and loads nothing.
void LoadVectorsIfArtIsNew() {
    if (eng::sdl::RasterCache().HoldsPixels()) return;
    std::string unused;  // a library that is missing is reported by the first picture drawn
    eng::sdl::VectorLibrary::Get(unused);
}

// Other builds' cache entries are removed once the first frame is done, on a
// thread the exit does not wait for: a large folder takes a while, and what an
// exit cuts short is removed at a later start.
//
// A window has that thread load the vector libraries first, when the start did
// not (it found rasterised art on disk). Most plays rasterise some art all the
// same (a splash growing through sizes not drawn before), and the frame that
// did so waited some 15 ms for the loading on top of the drawing.
void PruneCachesWhenIdle(bool window) {
    std::thread([window] {
        YieldToTheWindow();
        if (window) {
            std::string unused;  // a library that is missing is reported by the first picture drawn
            eng::sdl::VectorLibrary::Get(unused);  // loads them once: nothing more when the start did
        }
        eng::PruneOtherBuilds({eng::kArtCache, eng::kSoundCache});
    }).detach();
}

int Initialise(Session& s) {
    // The world is made, and the fonts and vector libraries opened, while the
    // window opens: most of the start-up is SDL's and the graphics driver's, and
    // nothing else needs them. They start once SDL's video is up, as any other
    // thread running, or even waiting, while SDL starts its video slows that
    // start down markedly.
    // Nothing touches the session's world, store or sounds until `prepared` is done.
    bool needPixels = !s.options.headless || !s.options.screenshotPath.empty();
    std::future<int> prepared;
    std::future<std::unique_ptr<eng::sdl::FontSet>> fonts;
    auto startHelpers = [&] {
        prepared = std::async(std::launch::async, [&s] {
            YieldToTheWindow();
            return Prepare(s);
        });
        fonts = std::async(std::launch::async, [needPixels] {
            YieldToTheWindow();
            if (!needPixels) return std::unique_ptr<eng::sdl::FontSet>();
            auto opened = std::make_unique<eng::sdl::FontSet>();
            LoadVectorsIfArtIsNew();
            return opened;
        });
    };
    if (needPixels) {
        eng::sdl::DisplayOptions d;
        d.title = "Mirefen";
        d.width = s.options.width;
        d.height = s.options.height;
        d.offscreen = s.options.headless;
        d.keepsLastFrame = !s.options.screenshotPath.empty();
        d.assetsDir = AssetsDir();
        d.videoStarted = startHelpers;
        std::string error;
        s.display = eng::sdl::Display::Open(d, error);
        if (!s.display) {
            std::cerr << "mirefen: " << error << "\n";
            if (prepared.valid()) prepared.wait();
            return 1;
        }
    } else {
        startHelpers();
    }
    if (int code = prepared.get(); code != 0) return code;
    if (s.display) {
        s.display->UseFonts(fonts.get());
        s.world->screenSize = s.display->viewSize();
    }
    return 0;
}

// Runs frames until the window closes, the game quits or the frame count is reached.
void Update(Session& s) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    eng::sdl::FramePacer pacer;  // windowed frames, on the world's target rate
    for (long frame = 1;; ++frame) {
        eng::InputState input;
        if (s.display && !s.options.headless) {
            if (!s.display->PollEvents(input)) break;
            // A game that loses the player's eye pauses, and waits for a tap to go on.
            if (s.display->TakeFocusLoss()) s.world->Pause();
            if (s.mixer) s.mixer->SetPaused(s.display->paused() || s.world->paused());
            if (s.display->paused()) {
                // Hidden or minimised: no frames and no frame time.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                last = clock::now();
                --frame;
                continue;
            }
            s.world->screenSize = s.display->viewSize();
        }
        AddScriptedInput(s, frame, input);

        auto now = clock::now();
        double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        s.world->Frame(input, measured);

        bool lastFrame = IsLastFrame(s, frame);
        DrawFrame(s, lastFrame);
        if (lastFrame) break;
        // The audio output opens once the first frame is on screen: opening the
        // device takes a few milliseconds that the first frame need not wait for.
        // So do the driver's preparation for later frames' drawing and the pruning of the caches.
        if (frame == 1 && s.display && !s.options.headless) s.display->WarmUp();
        if (!s.options.headless && !s.mixer) OpenSound(s);
        if (frame == 1) PruneCachesWhenIdle(s.display && !s.options.headless);
        // The game's frame-rate target, for displays that do not pace frames themselves.
        if (!s.options.headless) std::this_thread::sleep_until(pacer.Next(clock::now(), s.world->targetFrameRate));
    }
}

// Everything the game must finish before the process ends: the requested
// outputs, the sound (silenced: the device plays nothing more until the end)
// and the save, whose last commit and the checkpoint of its log wait for the disk.
int ShutDown(Session& s) {
    int code = WriteRequestedOutputs(s);
    s.world->SetAudioSink(nullptr);
    if (s.mixer) s.mixer->SetPaused(true);
    CloseSave(s);
    return code;
}

// Ends the process once ShutDown is done. The audio device, the window, the
// renderer with the graphics driver's threads, the fonts and the heap are not
// taken down piece by piece: the system closes the device and the display
// connection and frees the memory at once, where SDL's and the driver's own
// teardown took about half of the shut-down after one frame, and closing SDL's
// audio waits for its hot-plug thread (up to 100 ms). A sanitizer build takes
// everything down instead and returns, so that its leak check at exit still
// sees whatever else is left.
void EndProcess(Session& s, int code) {
#if defined(__SANITIZE_ADDRESS__)
    (void)code;
    s.mixer.reset();
    s.display.reset();
    eng::sdl::ReleaseFonts();
#else
    (void)s;
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Session s;
    std::string error;
    if (!ParseCommandLine(argc, argv, s.options, error)) {
        std::cerr << "mirefen: " << error << "\n" << UsageText();
        return 2;
    }
    game::RegisterGameTypes();
    if (!CheckDumpTarget(s.options.dumpPath, error)) {
        std::cerr << "mirefen: " << error << "\n" << UsageText();
        return 2;
    }
    if (s.options.savePath.empty()) s.options.savePath = eng::DefaultSavePath();
    if (s.options.progress) return RunProgressCommand(s.options.progressArgs, s.options.savePath, std::cout, std::cerr);
    if (s.options.leaderboards) return RunLeaderboardsCommand(s.options, s.options.savePath, std::cout, std::cerr);
    if (int code = Initialise(s); code != 0) return code;
    s.bot.watchVideos = s.options.video == "ready";
    try {
        Update(s);
    } catch (const eng::LoadError& e) {
        // A prefab cloned during play, or a scene loaded by the game, turned out bad.
        std::cerr << "mirefen: " << e.what() << "\n";
        return 2;
    }
    int code = ShutDown(s);
    EndProcess(s, code);
    return code;
}
