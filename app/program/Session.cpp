#include "app/program/Session.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/Dump.h"
#include "engine/core/ClipCache.h"
#include "engine/core/Random.h"
#include "game/progress/KeyKinds.h"

namespace {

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

}  // namespace

std::string AssetsDir() {
    const char* env = std::getenv("MIREFEN_ASSETS");
    return env != nullptr && *env != '\0' ? env : MIREFEN_ASSETS_DIR;
}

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
    const std::string soundDir = AssetsDir() + "/sounds";
    if (eng::ClipCache made; s.soundsOnFirstUse ? !s.sounds.ReadDirectory(soundDir, error)
                                                : !s.sounds.LoadDirectory(soundDir, error, kSoundThreads, &made)) {
        std::cerr << "mirefen: " << error << "\n";
        return 1;
    }
    s.world = std::make_unique<eng::World>(*s.store, *s.content, s.sounds);
    s.world->sessionState = &s.shared;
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

void OpenSound(Session& s) {
    s.mixer = std::make_unique<eng::Mixer>();
    s.world->SetAudioSink(s.mixer.get());
}

void AddScriptedInput(Session& s, long frame, eng::InputState& input) {
    s.replay.Apply(frame, *s.world, input);
    if (s.options.autoplay) s.bot.Drive(*s.world, input);
}

bool IsLastFrame(const Session& s, long frame) {
    return (s.options.frames && frame >= *s.options.frames) || s.world->quitRequested();
}

bool DrawFrame(Session& s, bool lastFrame) {
    if (!s.display) return false;
    if (!s.options.headless) s.display->UseFullScreen(s.world->fullScreen);
    // The frame that loads a scene keeps the previous picture: the new scene
    // before its set-ups would flash (the finished pond before the title).
    if (!lastFrame && (s.options.headless || s.world->sceneLoadedThisFrame())) return false;
    s.display->Draw(*s.world);
    if (s.options.headless) return false;
    s.display->Present();
    return true;
}

int WriteRequestedOutputs(Session& s) {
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
    return code;
}

void CloseSave(Session& s) {
    s.store->Commit();
    // Shared boards stop without waiting for the server; the book goes after the services.
    s.services.Close();
    s.world.reset();
    s.store.reset();
}
