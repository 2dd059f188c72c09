// The game's side of the draw comparison: what drawing a frame costs the game's
// renderer in a window, in a run played by the bot and in a full pond (36
// tadpoles, 8 turtles) during a feed. Each frame the world steps (not timed) and
// the frame is drawn three times:
//  1. timed: until the calls return, and until the frame is drawn, and the
//     processor time of every thread until then; the present, which waits for
//     the display, is not timed;
//  2. with its SDL calls recorded (DrawRecorder), for draw_bare to replay;
//  3. with the time inside those calls added up; the rest is the renderer's own work.
// The three draws make the same calls: the particles advance and the trails grow
// only once per world frame.
// The recording also gives each frame's full-screen passes (ScreenPasses.h).
// Prints one key=value line a scene and writes DIR/run.rec and DIR/pond.rec:
//   draw_game DIR [FRAMES]     (600 frames a scene)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/DrawRecorder.h"
#include "bench/PondFeed.h"
#include "bench/RunPlay.h"
#include "bench/ScreenPasses.h"
#include "engine/core/World.h"
#include "engine/sdl/Display.h"

using namespace drawbench;

namespace {

// Frames drawn before the timed ones, so the art the scene shows is rasterised.
constexpr int kWarmUpFrames = 60;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The renderer of the window the display opened.
SDL_Renderer* WindowRenderer() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id))
            if (SDL_Renderer* renderer = SDL_GetRenderer(window)) return renderer;
    return nullptr;
}

// Draws `frames` frames of the world, `step` moving it on before each, and writes
// the recording to `path`. False, with the reason, when the recording cannot be written.
bool Measure(const char* scene, eng::sdl::Display& display, const eng::sdl::DisplayOptions& options,
             eng::World& world, const std::function<void()>& step, int frames, const std::string& path,
             std::string& error) {
    SDL_Renderer* renderer = WindowRenderer();
    if (renderer == nullptr) return error = "the display has no window renderer", false;
    eng::InputState events;
    world.screenSize = display.viewSize();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        display.PollEvents(events);
        step();
        display.Draw(world);
        display.Present();
    }

    Recording recording;
    recording.windowWidth = options.width;
    recording.windowHeight = options.height;
    ForgetTextures();
    std::vector<double> calls, drawn, cpu, own;
    calls.reserve(size_t(frames));
    drawn.reserve(size_t(frames));
    cpu.reserve(size_t(frames));
    own.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        display.PollEvents(events);
        step();
        Finish(renderer);  // the timing starts with the renderer idle, as draw_bare's does
        double cpuStart = ProcessSeconds();
        auto start = std::chrono::steady_clock::now();
        display.Draw(world);
        calls.push_back(Since(start));
        Finish(renderer);
        drawn.push_back(Since(start));
        cpu.push_back(ProcessSeconds() - cpuStart);
        display.Present();

        BeginFrame(recording);
        display.Draw(world);
        display.Present();
        EndFrame();

        BeginTiming();
        start = std::chrono::steady_clock::now();
        display.Draw(world);
        double whole = Since(start);
        own.push_back(whole - EndTiming());
    }
    if (!Write(recording, path, error)) return false;

    size_t geometry = 0;
    for (const Call& c : recording.calls) geometry += c.op == Op::Geometry ? 1 : 0;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    std::vector<double> full, blended;
    for (const Passes& p : CountPasses(recording, outputWidth, outputHeight)) {
        full.push_back(p.full);
        blended.push_back(p.blended);
    }
    Spread c = SpreadOf(calls), d = SpreadOf(drawn), u = SpreadOf(cpu), o = SpreadOf(own);
    Spread f = SpreadOf(full), b = SpreadOf(blended);
    std::printf("scene=%s frames=%d calls_us=%.1f drawn_us=%.1f slowest_us=%.1f cpu_us=%.1f own_us=%.1f objects=%zu "
                "calls=%zu geometry=%zu vertices=%zu textures=%zu passes=%g passes_most=%g blended_passes=%g\n",
                scene, frames, c.median * 1e6, d.median * 1e6, d.slowest * 1e6, u.median * 1e6, o.median * 1e6,
                world.objects().size(), recording.calls.size() / size_t(frames), geometry / size_t(frames),
                recording.vertices.size() / size_t(frames), recording.textures.size(), f.median, f.slowest, b.median);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: draw_game DIR [FRAMES]\n");
        return 2;
    }
    std::string dir = argv[1];
    int frames = argc == 3 ? std::atoi(argv[2]) : 600;
    if (frames < 1) {
        std::fprintf(stderr, "draw_game: FRAMES must be a positive number\n");
        return 2;
    }
    eng::sdl::DisplayOptions options;
    options.assetsDir = bench::AssetsDir();
    std::string error;
    auto display = eng::sdl::Display::Open(options, error);
    if (!display) {
        std::fprintf(stderr, "draw_game: %s\n", error.c_str());
        return 1;
    }

    // The run at a score of 10, the bot playing on.
    uint64_t seed = 0;
    auto run = bench::SessionAt(10, seed);
    if (!run) {
        std::fprintf(stderr, "draw_game: no seed's run reached a score of 10\n");
        return 1;
    }
    if (!Measure("run", *display, options, run->world, [&] { run->Frame(); }, frames, dir + "/run.rec", error)) {
        std::fprintf(stderr, "draw_game: %s\n", error.c_str());
        return 1;
    }
    run.reset();

    auto pond = bench::FeedingPond(true, error);
    if (!pond) {
        std::fprintf(stderr, "draw_game: %s\n", error.c_str());
        return 1;
    }
    int frame = 0;
    if (!Measure("pond", *display, options, pond->world, [&] { bench::FeedFrame(*pond, frame++); }, frames,
                 dir + "/pond.rec", error)) {
        std::fprintf(stderr, "draw_game: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
