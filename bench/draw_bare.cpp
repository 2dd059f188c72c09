// The bare side of the draw comparison: an SDL2 program that opens the game's
// window with the game's renderer (engine/sdl/WindowSetup.h) and replays a
// recording made by draw_game, call for call: the same textures, the same
// geometry, in the same order, and nothing else. Every frame is timed as the game's
// are (the calls, then until they are drawn; the present, which waits for the
// display, is not timed), then every frame is drawn once more and its pixels
// checked against the game's. Last, the yardstick for the game's processor time:
// frames that draw one full-screen layer and nothing else (a picture of the
// window's size, blended over it), timed the same way. Prints one key=value line:
//   draw_bare RECORDING
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/DrawRecording.h"
#include "engine/sdl/WindowSetup.h"

using namespace drawbench;

namespace {

std::vector<SDL_Texture*> MakeTextures(SDL_Renderer* renderer, const Recording& r) {
    std::vector<SDL_Texture*> textures;
    std::vector<uint32_t> converted;
    for (const TextureImage& t : r.textures) {
        SDL_Texture* texture = SDL_CreateTexture(renderer, t.format, t.access, t.width, t.height);
        if (texture != nullptr && !t.pixels.empty()) {
            if (t.format == SDL_PIXELFORMAT_ARGB8888) {
                SDL_UpdateTexture(texture, nullptr, t.pixels.data(), t.width * 4);
            } else {
                converted.resize(size_t(t.width) * size_t(t.height) * 2);  // room for up to 8 bytes a pixel
                SDL_ConvertPixels(t.width, t.height, SDL_PIXELFORMAT_ARGB8888, t.pixels.data(), t.width * 4, t.format,
                                  converted.data(), t.width * SDL_BYTESPERPIXEL(t.format));
                SDL_UpdateTexture(texture, nullptr, converted.data(), t.width * SDL_BYTESPERPIXEL(t.format));
            }
        }
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, t.blend);
            SDL_SetTextureScaleMode(texture, t.scale);
            SDL_SetTextureColorMod(texture, t.mod.r, t.mod.g, t.mod.b);
            SDL_SetTextureAlphaMod(texture, t.mod.a);
        }
        textures.push_back(texture);
    }
    return textures;
}

struct Replay {
    SDL_Renderer* renderer;
    const Recording& r;
    std::vector<SDL_Texture*> textures;

    SDL_Texture* Texture(int index) const { return index < 0 ? nullptr : textures[size_t(index)]; }

    // Makes one call; a present is left to the caller.
    void Make(const Call& c) const {
        switch (c.op) {
            case Op::SetTarget:
                SDL_SetRenderTarget(renderer, Texture(c.texture));
                break;
            case Op::SetDrawColor:
                SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                break;
            case Op::Clear:
                SDL_RenderClear(renderer);
                break;
            case Op::SetDrawBlendMode:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BlendMode(c.mode));
                break;
            case Op::Geometry:
                SDL_RenderGeometry(renderer, Texture(c.texture), &r.vertices[c.firstVertex], int(c.vertexCount),
                                   c.indexCount > 0 ? &r.indices[c.firstIndex] : nullptr, int(c.indexCount));
                break;
            case Op::SetTextureColorMod:
                SDL_SetTextureColorMod(Texture(c.texture), c.color.r, c.color.g, c.color.b);
                break;
            case Op::SetTextureAlphaMod:
                SDL_SetTextureAlphaMod(Texture(c.texture), c.color.a);
                break;
            case Op::SetTextureBlendMode:
                SDL_SetTextureBlendMode(Texture(c.texture), SDL_BlendMode(c.mode));
                break;
            case Op::Copy:
                SDL_RenderCopy(renderer, Texture(c.texture), c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr);
                break;
            case Op::CopyExF:
                SDL_RenderCopyExF(renderer, Texture(c.texture), c.hasSrc ? &c.src : nullptr,
                                  c.hasDst ? &c.dstF : nullptr, c.angle, c.hasCentre ? &c.centre : nullptr,
                                  SDL_RendererFlip(c.mode));
                break;
            case Op::Present:
                break;
        }
    }

    // Draws a frame; `beforePresent` runs just before each of its presents.
    template <class F>
    void Draw(const Frame& frame, F&& beforePresent) const {
        for (uint32_t i = frame.firstCall; i < frame.firstCall + frame.callCount; ++i) {
            const Call& c = r.calls[i];
            if (c.op == Op::Present) {
                beforePresent();
                SDL_RenderPresent(renderer);
            } else {
                Make(c);
            }
        }
    }
};

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median processor time of a frame that blends one picture of the window's
// size over the whole window, from an idle renderer until it is drawn.
double LayerSeconds(SDL_Renderer* renderer, int frames) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Texture* layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (layer == nullptr) return 0.0;
    // Half-transparent, and changing across the picture as art does.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = 0x80000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h);
    SDL_UpdateTexture(layer, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(layer, SDL_ScaleModeLinear);
    std::vector<double> cpu;
    for (int i = 0; i < 2 * frames; ++i) {  // the first half untimed
        Finish(renderer);
        double start = ProcessSeconds();
        SDL_RenderCopy(renderer, layer, nullptr, nullptr);
        Finish(renderer);
        if (i >= frames) cpu.push_back(ProcessSeconds() - start);
        SDL_RenderPresent(renderer);
        SDL_PumpEvents();
    }
    SDL_DestroyTexture(layer);
    return SpreadOf(cpu).median;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_bare RECORDING\n");
        return 2;
    }
    Recording r;
    std::string error;
    if (!Read(r, argv[1], error)) {
        std::fprintf(stderr, "draw_bare: %s\n", error.c_str());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !eng::sdl::VideoHasDisplay()) {
        std::fprintf(stderr, "draw_bare: no display is available\n");
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = eng::sdl::CreateGameWindow("Mirefen", r.windowWidth, r.windowHeight);
    SDL_Renderer* renderer = window != nullptr ? eng::sdl::CreateGameRenderer(window) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "draw_bare: could not open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Replay replay{renderer, r, MakeTextures(renderer, r)};

    // One untimed pass first, as the game draws untimed frames before its timed ones.
    auto nothing = [] {};
    for (const Frame& frame : r.frames) replay.Draw(frame, nothing);

    std::vector<double> calls, drawn;
    calls.reserve(r.frames.size());
    drawn.reserve(r.frames.size());
    for (const Frame& frame : r.frames) {
        Finish(renderer);  // the timing starts with the renderer idle, as draw_game's does
        auto start = std::chrono::steady_clock::now();
        replay.Draw(frame, [&] {
            calls.push_back(Since(start));
            Finish(renderer);
            drawn.push_back(Since(start));
        });
        SDL_PumpEvents();
    }

    size_t matching = 0;
    std::vector<uint32_t> scratch;
    for (const Frame& frame : r.frames)
        replay.Draw(frame, [&] { matching += PixelHash(renderer, scratch) == frame.pixelHash ? 1 : 0; });

    double layer = LayerSeconds(renderer, int(r.frames.size()));
    Spread c = SpreadOf(calls), d = SpreadOf(drawn);
    std::printf("frames=%zu calls_us=%.1f drawn_us=%.1f slowest_us=%.1f matching=%zu layer_cpu_us=%.1f\n",
                r.frames.size(), c.median * 1e6, d.median * 1e6, d.slowest * 1e6, matching, layer * 1e6);
    for (SDL_Texture* t : replay.textures)
        if (t != nullptr) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
