#pragma once
// The SDL calls that drew a run of frames, as bench/draw_game records them from
// the game's renderer and bench/draw_bare replays them: the textures the calls
// used (their pixels read back once, when first used), and each frame's calls in
// order with their arguments. Both programs are built from one source tree, so the
// file holds the structs as they are in memory.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

namespace drawbench {

struct TextureImage {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;  // as SDL_QueryTexture reports it
    int access = SDL_TEXTUREACCESS_STATIC;     // a render target gets no pixels
    int width = 0;                             // pixels; 0
    int height = 0;                            // pixels; 0
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // as it was when first used
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_Color mod{255, 255, 255, 255};         // colour and alpha modulation when first used
    std::vector<uint32_t> pixels;              // ARGB8888, width x height; empty for a render target
};

enum class Op : uint8_t {
    SetTarget,          // SDL_SetRenderTarget(texture, or the window when -1)
    SetDrawColor,       // SDL_SetRenderDrawColor(color)
    Clear,              // SDL_RenderClear
    SetDrawBlendMode,   // SDL_SetRenderDrawBlendMode(mode)
    Geometry,           // SDL_RenderGeometry(texture, vertices, indices)
    SetTextureColorMod, // SDL_SetTextureColorMod(texture, color.rgb)
    SetTextureAlphaMod, // SDL_SetTextureAlphaMod(texture, color.a)
    SetTextureBlendMode,// SDL_SetTextureBlendMode(texture, mode)
    Copy,               // SDL_RenderCopy(texture, src, dst)
    CopyExF,            // SDL_RenderCopyExF(texture, src, dstF, angle, centre, mode as flip)
    Present,            // SDL_RenderPresent
};

// One call; only the fields its op names are used. Plain data, written as it is.
struct Call {
    Op op = Op::Clear;
    int texture = -1;             // index into Recording::textures; -1: none, or the window
    SDL_Color color{};            // SetDrawColor, SetTextureColorMod, SetTextureAlphaMod
    int mode = 0;                 // SetDrawBlendMode's and SetTextureBlendMode's blend mode; CopyExF's flip
    uint32_t firstVertex = 0;     // Geometry: into Recording::vertices
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;      // Geometry: into Recording::indices
    uint32_t indexCount = 0;      // 0: drawn without indices
    bool hasSrc = false;          // Copy, CopyExF: a source rectangle; else the whole texture
    bool hasDst = false;          // Copy, CopyExF: a destination; else the whole target
    bool hasCentre = false;       // CopyExF: a centre of rotation; else the destination's
    SDL_Rect src{};
    SDL_Rect dst{};               // Copy
    SDL_FRect dstF{};             // CopyExF
    SDL_FPoint centre{};
    double angle = 0.0;           // CopyExF, degrees clockwise
};

struct Frame {
    uint32_t firstCall = 0;  // into Recording::calls
    uint32_t callCount = 0;
    uint64_t pixelHash = 0;  // PixelHash of the window just before the frame was presented
};

struct Recording {
    int windowWidth = 0;   // window coordinates the game opened; 0
    int windowHeight = 0;
    std::vector<TextureImage> textures;
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Frame> frames;
};

bool Write(const Recording& recording, const std::string& path, std::string& error);
bool Read(Recording& recording, const std::string& path, std::string& error);

// FNV-1a over the renderer's current target read back as ARGB8888; 0 when it cannot be read.
// `scratch` is reused between calls.
uint64_t PixelHash(SDL_Renderer* renderer, std::vector<uint32_t>& scratch);

// Waits until the renderer has drawn all it was given: reading back one pixel of
// its target makes SDL flush its queue and the driver finish the drawing.
void Finish(SDL_Renderer* renderer);

// Processor time of the whole process so far, every thread's (the software
// graphics driver draws on threads of its own), in seconds.
double ProcessSeconds();

// The median and the largest of some frame times; both 0 for none.
struct Spread {
    double median = 0.0;
    double slowest = 0.0;
};
Spread SpreadOf(std::vector<double> seconds);

}  // namespace drawbench
