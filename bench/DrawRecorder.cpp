/*
 * Every wrapped SDL call appends its arguments to the current Recording, then passes them on
 * unchanged to the real function. BeginFrame sets the pointer that turns the appending on and
 * EndFrame clears it; a frame is a range in one flat list of calls. Textures become indices
 * through a map that outlives the frames, so ForgetTextures has to run before a different
 * Recording is begun. Timing is a separate switch, read by a scope object around the real call.
 * All this state is in globals without locks, so the calls have to come from one thread.
 */
#include "bench/DrawRecorder.h"

#include <chrono>
#include <unordered_map>

// The real functions, as the linker's --wrap names them.
extern "C" {
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_SetTextureColorMod(SDL_Texture*, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
void __real_SDL_RenderPresent(SDL_Renderer*);
void __real_SDL_DestroyTexture(SDL_Texture*);
}

namespace drawbench {

namespace {

Recording* recording = nullptr;  // the frame being recorded, if any
// The texture setters are given no renderer, so a texture first seen in one of them is read back
// through the renderer of the last recorded target change, geometry or copy.
SDL_Renderer* lastRenderer = nullptr;
std::unordered_map<SDL_Texture*, int> known;  // textures already in the recording
std::vector<uint32_t> scratch;
bool timing = false;     // adding up the time inside the real calls
double insideCalls = 0.0;  // seconds

// Adds the time until the end of its scope to insideCalls, while timing.
struct CallTimer {
    std::chrono::steady_clock::time_point start;
    CallTimer() {
        // Both ends test the switch, so a call outside BeginTiming and EndTiming never reads the
        // clock.
        if (timing) start = std::chrono::steady_clock::now();
    }
    ~CallTimer() {
        if (timing) insideCalls += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Reads a texture's pixels by copying it, unblended and unfiltered, into a target
// of its size; the renderer's target and the texture's settings are put back.
void ReadPixels(SDL_Renderer* renderer, SDL_Texture* texture, TextureImage& image) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, image.width, image.height);
    // Nothing has been changed yet, so leaving here needs no restoring; the image stays without
    // pixels.
    if (copy == nullptr) return;
    // The texture is not in the known map until this function has returned. Through the wrappers,
    // this call would find it unknown and read it again, without end; the real functions also keep
    // the readback out of the recording.
    __real_SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // The stored pixels have to be the unmodulated ones, since the modulation is kept beside them:
    // with a red modulation of 128, a red of 200 would be stored as about 100 and then be darkened
    // again on replay.
    __real_SDL_SetTextureColorMod(texture, 255, 255, 255);
    __real_SDL_SetTextureAlphaMod(texture, 255);
    __real_SDL_SetRenderTarget(renderer, copy);
    __real_SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), image.width * 4) != 0)
        image.pixels.clear();
    // The old target goes back before the copy is destroyed, so that the renderer is not left
    // drawing into a texture that is gone.
    __real_SDL_SetRenderTarget(renderer, target);
    __real_SDL_DestroyTexture(copy);
    // The image holds the settings as TextureIndex read them before this function changed them.
    __real_SDL_SetTextureBlendMode(texture, image.blend);
    SDL_SetTextureScaleMode(texture, image.scale);
    __real_SDL_SetTextureColorMod(texture, image.mod.r, image.mod.g, image.mod.b);
    __real_SDL_SetTextureAlphaMod(texture, image.mod.a);
}

// The texture's index in the recording, adding it the first time; -1 for none.
int TextureIndex(SDL_Texture* texture) {
    if (texture == nullptr) return -1;
    if (auto it = known.find(texture); it != known.end()) return it->second;
    TextureImage image;
    // The settings are queried before the pixels are read, because ReadPixels needs the size for
    // its copy and restores the texture from these very fields.
    SDL_QueryTexture(texture, &image.format, &image.access, &image.width, &image.height);
    SDL_GetTextureBlendMode(texture, &image.blend);
    SDL_GetTextureScaleMode(texture, &image.scale);
    SDL_GetTextureColorMod(texture, &image.mod.r, &image.mod.g, &image.mod.b);
    SDL_GetTextureAlphaMod(texture, &image.mod.a);
    if (image.access != SDL_TEXTUREACCESS_TARGET && lastRenderer != nullptr) ReadPixels(lastRenderer, texture, image);
    // The size before the append is the new index: with three textures stored, this one becomes
    // number 3.
    int index = int(recording->textures.size());
    recording->textures.push_back(std::move(image));
    known[texture] = index;
    return index;
}

// Appends a call.
Call& Add(Op op) {
    // The reference points into the vector and may dangle once another call is appended, so
    // callers fill it in at once.
    Call& call = recording->calls.emplace_back();
    call.op = op;
    return call;
}

// Appends a call that uses a texture (or the window, for none). The texture is
// added first, since that may read its pixels through the renderer.
Call& AddFor(Op op, SDL_Renderer* renderer, SDL_Texture* texture) {
    if (renderer != nullptr) lastRenderer = renderer;
    int index = TextureIndex(texture);
    Call& call = Add(op);
    call.texture = index;
    return call;
}

}  // namespace

void BeginFrame(Recording& into) {
    recording = &into;
    // With 120 calls already stored, the frame starts at 120; if EndFrame then finds 200, its
    // count is 80.
    into.frames.push_back({uint32_t(into.calls.size()), 0, 0});
}

void EndFrame() {
    // Needs a BeginFrame before it: both the recording pointer and its last frame are used
    // unchecked.
    Frame& frame = recording->frames.back();
    frame.callCount = uint32_t(recording->calls.size()) - frame.firstCall;
    recording = nullptr;
}

// The map's indices point into the old recording's texture list. If they were kept, a texture
// would count as already added and the new recording would refer to an entry it does not have.
void ForgetTextures() { known.clear(); }

void BeginTiming() {
    insideCalls = 0.0;
    timing = true;
}

double EndTiming() {
    timing = false;
    return insideCalls;
}

}  // namespace drawbench

using namespace drawbench;

extern "C" {

int __wrap_SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (recording != nullptr) AddFor(Op::SetTarget, renderer, texture);
    // The timer is made after the recording step and ends once the real call has returned, so the
    // sum leaves out the cost of recording.
    CallTimer timer;
    return __real_SDL_SetRenderTarget(renderer, texture);
}

int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (recording != nullptr) Add(Op::SetDrawColor).color = {r, g, b, a};
    CallTimer timer;
    return __real_SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

int __wrap_SDL_RenderClear(SDL_Renderer* renderer) {
    if (recording != nullptr) Add(Op::Clear);
    CallTimer timer;
    return __real_SDL_RenderClear(renderer);
}

int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    if (recording != nullptr) Add(Op::SetDrawBlendMode).mode = int(mode);
    CallTimer timer;
    return __real_SDL_SetRenderDrawBlendMode(renderer, mode);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int numVertices, const int* indices, int numIndices) {
    // A call without vertices is not recorded, but it still goes on to SDL.
    if (recording != nullptr && numVertices > 0) {
        Call& call = AddFor(Op::Geometry, renderer, texture);
        // Offsets are taken before appending. With 100 vertices and 150 indices stored, a quad of
        // 4 vertices and 6 indices gets firstVertex 100 and firstIndex 150. The index values are
        // copied as they are, so they count from the call's own first vertex. Only these two lists
        // grow here, which keeps the call reference valid.
        call.firstVertex = uint32_t(recording->vertices.size());
        call.vertexCount = uint32_t(numVertices);
        recording->vertices.insert(recording->vertices.end(), vertices, vertices + numVertices);
        call.firstIndex = uint32_t(recording->indices.size());
        if (indices != nullptr && numIndices > 0) {
            call.indexCount = uint32_t(numIndices);
            recording->indices.insert(recording->indices.end(), indices, indices + numIndices);
        }
    }
    CallTimer timer;
    return __real_SDL_RenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}

int __wrap_SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    // Recorded before the real call changes the texture: one seen here for the first time is
    // stored with its old modulation, and the recorded call then makes the change on replay.
    if (recording != nullptr) AddFor(Op::SetTextureColorMod, nullptr, texture).color = {r, g, b, 255};
    CallTimer timer;
    return __real_SDL_SetTextureColorMod(texture, r, g, b);
}

int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a) {
    if (recording != nullptr) AddFor(Op::SetTextureAlphaMod, nullptr, texture).color = {255, 255, 255, a};
    CallTimer timer;
    return __real_SDL_SetTextureAlphaMod(texture, a);
}

int __wrap_SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    if (recording != nullptr) AddFor(Op::SetTextureBlendMode, nullptr, texture).mode = int(mode);
    CallTimer timer;
    return __real_SDL_SetTextureBlendMode(texture, mode);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    if (recording != nullptr) {
        Call& call = AddFor(Op::Copy, renderer, texture);
        // The assignment inside the condition sets the flag and guards the dereference; a null
        // rectangle leaves the default in place.
        if ((call.hasSrc = src != nullptr)) call.src = *src;
        if ((call.hasDst = dst != nullptr)) call.dst = *dst;
    }
    CallTimer timer;
    return __real_SDL_RenderCopy(renderer, texture, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (recording != nullptr) {
        Call& call = AddFor(Op::CopyExF, renderer, texture);
        if ((call.hasSrc = src != nullptr)) call.src = *src;
        if ((call.hasDst = dst != nullptr)) call.dstF = *dst;
        if ((call.hasCentre = centre != nullptr)) call.centre = *centre;
        call.angle = angle;
        call.mode = int(flip);
    }
    CallTimer timer;
    return __real_SDL_RenderCopyExF(renderer, texture, src, dst, angle, centre, flip);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    if (recording != nullptr) {
        // Hashed before the real present, because SDL does not promise the back buffer's contents
        // after it. The hash belongs to the frame that BeginFrame opened last.
        recording->frames.back().pixelHash = PixelHash(renderer, scratch);
        Add(Op::Present);
    }
    CallTimer timer;
    __real_SDL_RenderPresent(renderer);
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    // Done even while no frame is recorded: a new texture may get the address of a destroyed one,
    // and would then be taken for the old one and drawn with its pixels. The image already in the
    // recording stays.
    known.erase(texture);
    CallTimer timer;
    __real_SDL_DestroyTexture(texture);
}

}  // extern "C"
