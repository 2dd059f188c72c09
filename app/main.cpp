// Mirefen: initialise, run frames, draw, shut down.
#include <sys/resource.h>

#include <chrono>
#include <future>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Dump.h"
#include "app/LeaderboardsCommand.h"
#include "app/ProgressCommand.h"
#include "app/Replay.h"
#include "app/Services.h"
#include "engine/core/ClipCache.h"
#include "engine/core/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/FontFinder.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/Mixer.h"
#include "engine/store/SavePaths.h"
#include "engine/store/SqliteStore.h"
#include "game/GameTypes.h"
#include "game/progress/KeyKinds.h"

namespace {

std::string AssetsDir() {
    const char* env = std::getenv("MIREFEN_ASSETS");
    return env != nullptr && *env != '\0' ? env : MIREFEN_ASSETS_DIR;
}

// The first scene that exists, in build order: start-up, then pond, then run.
int FirstScene(const eng::Content& content) {
    for (int n = 0; n <= 2; ++n)
        if (content.SceneFile(n)) return n;
    return 2;
}

// Recipes rendered at once while the window opens (those not in the clip cache).
// One at a time they are done well before the window is ready; every further
// thread busy at the same time measurably slows the window system's and the
// graphics driver's start.
constexpr unsigned kSoundThreads = 1;

struct Session {
    Options options;
    std::unique_ptr<eng::SqliteStore> store;
    std::unique_ptr<eng::Content> content;
    eng::SoundBank sounds;
    std::unique_ptr<eng::World> world;
    ServiceSet services;  // uses the world; goes before it
    std::unique_ptr<eng::sdl::Display> display;
    std::unique_ptr<eng::Mixer> mixer;
    Replay replay;
    Autoplay bot;
    eng::sdl::FramePacer pacer;  // windowed frames, on the world's target rate
};

// Everything that needs no window: the save, the content, the sounds, the world
// with its services and its first scene. Returns the exit status (0: ready),
// having printed what went wrong.
int Prepare(Session& s) {
    std::string error;
    const std::string& savePath = s.options.savePath;
    try {
        s.store = eng::SqliteStore::Open(savePath, eng::ReportToStderr, {eng::StoreAccess::kPlay, game::KindOfKey});
    } catch (const std::exception& e) {
        std::cerr << "mirefen: " << e.what() << "\n";
        return 1;
    }
    // A content mistake is the game's own fault, not the player's: status 2, as for bad input.
    try {
        s.content = std::make_unique<eng::Content>(AssetsDir());
    } catch (const eng::LoadError& e) {
        std::cerr << "mirefen: " << e.what() << "\n";
        return 2;
    }
    if (s.options.scene && !s.content->SceneFile(*s.options.scene)) {
        std::cerr << "mirefen: --scene " << *s.options.scene << ": this build has no scene " << *s.options.scene
                  << "\n";
        return 2;
    }
    if (!s.options.replayPath.empty() && !s.replay.Load(s.options.replayPath, error)) {
        std::cerr << "mirefen: " << error << "\n";
        return 2;
    }
    if (eng::ClipCache made; !s.sounds.LoadDirectory(AssetsDir() + "/sounds", error, kSoundThreads, &made)) {
        std::cerr << "mirefen: " << error << "\n";
        return 1;
    }
    s.world = std::make_unique<eng::World>(*s.store, *s.content, s.sounds);
    s.world->fixedStep = s.options.headless;
    const char* trace = std::getenv("MIREFEN_TRACE");
    s.world->log().echoTrace = trace != nullptr && std::string_view(trace) == "1";
    s.world->screenSize = {float(s.options.width), float(s.options.height)};
    s.world->random().Seed(s.options.seed ? *s.options.seed
                                          : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (s.options.headless)
        s.world->urlOpener = [&s](const std::string& url) { s.world->log().Write("would open " + url); };
    if (!StartServices(s.options, savePath, *s.world, s.services, error)) {
        std::cerr << "mirefen: " << error << "\n";
        return 2;
    }
    try {
        if (!s.world->LoadScene(s.options.scene ? *s.options.scene : FirstScene(*s.content))) return 1;
    } catch (const eng::LoadError& e) {
        std::cerr << "mirefen: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

// Lowers the calling thread's priority (on Linux a thread's nice value is its
// own). The preparing threads have tens of milliseconds to spare before the
// window is ready; at the main thread's priority they delayed its opening by
// a few milliseconds.
void YieldToTheWindow() { setpriority(PRIO_PROCESS, 0, 10); }

int Initialise(Session& s) {
    // The world is made, and the fonts opened, while the window opens: most of
    // the start-up is SDL's and the graphics driver's, and nothing else needs them.
    // They start once SDL's video is up, as any other thread running, or even
    // waiting, while SDL starts its video slows that start down markedly.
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
            return needPixels ? std::make_unique<eng::sdl::FontSet>() : nullptr;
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

// The audio output opens once the first frame is on screen: opening the device
// takes a few milliseconds that the first frame need not wait for. The world
// hands the new output whatever the first frame started, at the point it has reached.
void OpenSound(Session& s) {
    s.mixer = std::make_unique<eng::Mixer>();
    s.world->SetAudioSink(s.mixer.get());
}

// Runs frames until the window closes, the game quits or the frame count is reached.
void Update(Session& s) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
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
        s.replay.Apply(frame, s.world->screenSize, input);
        if (s.options.autoplay) s.bot.Drive(*s.world, input);

        auto now = clock::now();
        double measured = std::chrono::duration<double>(now - last).count();
        last = now;
        if (frame == 1 && s.display && !s.options.headless) {
            // The graphics driver prepares the first draw while the first frame runs.
            auto first = std::async(std::launch::async, [&] { s.world->Frame(input, measured); });
            s.display->WarmUp();
            first.get();
        } else {
            s.world->Frame(input, measured);
        }

        bool lastFrame = (s.options.frames && frame >= *s.options.frames) || s.world->quitRequested();
        if (s.display && !s.options.headless) s.display->UseFullScreen(s.world->fullScreen);
        // The frame that loads a scene keeps the previous picture: the new scene
        // before its set-ups would flash (the finished pond before the title).
        if (s.display && (lastFrame || (!s.options.headless && !s.world->sceneLoadedThisFrame()))) {
            s.display->Draw(*s.world);
            if (!s.options.headless) s.display->Present();
        }
        if (lastFrame) break;
        if (!s.options.headless && !s.mixer) OpenSound(s);
        // The game's frame-rate target, for displays that do not pace frames themselves.
        if (!s.options.headless) std::this_thread::sleep_until(s.pacer.Next(clock::now(), s.world->targetFrameRate));
    }
}

int ShutDown(Session& s) {
    int code = 0;
    if (!s.options.screenshotPath.empty() && s.display) {
        std::string error;
        if (!s.display->SaveScreenshot(s.options.screenshotPath, error)) {
            std::cerr << "mirefen: " << error << "\n";
            code = 1;
        }
    }
    if (!s.options.dumpPath.empty()) {
        std::string json;
        if (!DumpObject(*s.world, s.options.dumpPath, json)) {
            std::cerr << "mirefen: --dump: no object " << (s.options.dumpPath[0] == '@' ? "carries " : "at ")
                      << s.options.dumpPath << "\n";
            code = 1;
        } else {
            std::cout << json << "\n";
        }
    }
    // The save is closed while the window and the sound close: the store's last
    // commit and the checkpoint of its log at closing wait for the disk, and the
    // window and the sound need neither the save nor the world.
    s.world->SetAudioSink(nullptr);
    auto saved = std::async(std::launch::async, [&s] {
        s.store->Commit();
        // Shared boards stop without waiting for the server; the book goes after the services.
        s.services.Close();
        s.world.reset();
        s.store.reset();
    });
    s.mixer.reset();
    if (s.display) {
        s.display.reset();
        eng::sdl::ReleaseFonts();
    }
    saved.get();
    return code;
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
    return ShutDown(s);
}
