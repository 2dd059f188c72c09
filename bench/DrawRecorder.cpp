#include "bench/DrawRecorder.h"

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
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
void __real_SDL_RenderPresent(SDL_Renderer*);
void __real_SDL_DestroyTexture(SDL_Texture*);
}

namespace drawbench {

namespace {

Recording* recording = nullptr;  // the frame being recorded, if any
SDL_Renderer* lastRenderer = nullptr;
std::unordered_map<SDL_Texture*, int> known;  // textures already in the recording
std::vector<uint32_t> scratch;

// Reads a texture's pixels by copying it, unblended and unfiltered, into a target
// of its size; the renderer's target and the texture's settings are put back.
void ReadPixels(SDL_Renderer* renderer, SDL_Texture* texture, TextureImage& image) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, image.width, image.height);
    if (copy == nullptr) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    __real_SDL_SetTextureColorMod(texture, 255, 255, 255);
    __real_SDL_SetTextureAlphaMod(texture, 255);
    __real_SDL_SetRenderTarget(renderer, copy);
    __real_SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), image.width * 4) != 0)
        image.pixels.clear();
    __real_SDL_SetRenderTarget(renderer, target);
    __real_SDL_DestroyTexture(copy);
    SDL_SetTextureBlendMode(texture, image.blend);
    SDL_SetTextureScaleMode(texture, image.scale);
    __real_SDL_SetTextureColorMod(texture, image.mod.r, image.mod.g, image.mod.b);
    __real_SDL_SetTextureAlphaMod(texture, image.mod.a);
}

// The texture's index in the recording, adding it the first time; -1 for none.
int TextureIndex(SDL_Texture* texture) {
    if (texture == nullptr) return -1;
    if (auto it = known.find(texture); it != known.end()) return it->second;
    TextureImage image;
    SDL_QueryTexture(texture, &image.format, &image.access, &image.width, &image.height);
    SDL_GetTextureBlendMode(texture, &image.blend);
    SDL_GetTextureScaleMode(texture, &image.scale);
    SDL_GetTextureColorMod(texture, &image.mod.r, &image.mod.g, &image.mod.b);
    SDL_GetTextureAlphaMod(texture, &image.mod.a);
    if (image.access != SDL_TEXTUREACCESS_TARGET && lastRenderer != nullptr) ReadPixels(lastRenderer, texture, image);
    int index = int(recording->textures.size());
    recording->textures.push_back(std::move(image));
    known[texture] = index;
    return index;
}

// Appends a call. Any texture index must be taken first: adding a texture may
// read pixels through the renderer, which lastRenderer must already name.
Call& Add(Op op) {
    Call& call = recording->calls.emplace_back();
    call.op = op;
    return call;
}

}  // namespace

void BeginFrame(Recording& into) {
    recording = &into;
    into.frames.push_back({uint32_t(into.calls.size()), 0, 0});
}

void EndFrame() {
    Frame& frame = recording->frames.back();
    frame.callCount = uint32_t(recording->calls.size()) - frame.firstCall;
    recording = nullptr;
}

void ForgetTextures() { known.clear(); }

}  // namespace drawbench

using namespace drawbench;

extern "C" {

int __wrap_SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (recording != nullptr) {
        lastRenderer = renderer;
        int index = TextureIndex(texture);
        Add(Op::SetTarget).texture = index;
    }
    return __real_SDL_SetRenderTarget(renderer, texture);
}

int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (recording != nullptr) Add(Op::SetDrawColor).color = {r, g, b, a};
    return __real_SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

int __wrap_SDL_RenderClear(SDL_Renderer* renderer) {
    if (recording != nullptr) Add(Op::Clear);
    return __real_SDL_RenderClear(renderer);
}

int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    if (recording != nullptr) Add(Op::SetDrawBlendMode).mode = int(mode);
    return __real_SDL_SetRenderDrawBlendMode(renderer, mode);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                              int numVertices, const int* indices, int numIndices) {
    if (recording != nullptr && numVertices > 0) {
        lastRenderer = renderer;
        int index = TextureIndex(texture);
        Call& call = Add(Op::Geometry);
        call.texture = index;
        call.firstVertex = uint32_t(recording->vertices.size());
        call.vertexCount = uint32_t(numVertices);
        recording->vertices.insert(recording->vertices.end(), vertices, vertices + numVertices);
        call.firstIndex = uint32_t(recording->indices.size());
        if (indices != nullptr && numIndices > 0) {
            call.indexCount = uint32_t(numIndices);
            recording->indices.insert(recording->indices.end(), indices, indices + numIndices);
        }
    }
    return __real_SDL_RenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}

int __wrap_SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    if (recording != nullptr) {
        int index = TextureIndex(texture);
        Call& call = Add(Op::SetTextureColorMod);
        call.texture = index;
        call.color = {r, g, b, 255};
    }
    return __real_SDL_SetTextureColorMod(texture, r, g, b);
}

int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 a) {
    if (recording != nullptr) {
        int index = TextureIndex(texture);
        Call& call = Add(Op::SetTextureAlphaMod);
        call.texture = index;
        call.color = {255, 255, 255, a};
    }
    return __real_SDL_SetTextureAlphaMod(texture, a);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
    if (recording != nullptr) {
        lastRenderer = renderer;
        int index = TextureIndex(texture);
        Call& call = Add(Op::Copy);
        call.texture = index;
        if ((call.hasSrc = src != nullptr)) call.src = *src;
        if ((call.hasDst = dst != nullptr)) call.dst = *dst;
    }
    return __real_SDL_RenderCopy(renderer, texture, src, dst);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (recording != nullptr) {
        lastRenderer = renderer;
        int index = TextureIndex(texture);
        Call& call = Add(Op::CopyExF);
        call.texture = index;
        if ((call.hasSrc = src != nullptr)) call.src = *src;
        if ((call.hasDst = dst != nullptr)) call.dstF = *dst;
        if ((call.hasCentre = centre != nullptr)) call.centre = *centre;
        call.angle = angle;
        call.mode = int(flip);
    }
    return __real_SDL_RenderCopyExF(renderer, texture, src, dst, angle, centre, flip);
}

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    if (recording != nullptr) {
        recording->frames.back().pixelHash = PixelHash(renderer, scratch);
        Add(Op::Present);
    }
    __real_SDL_RenderPresent(renderer);
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    known.erase(texture);
    __real_SDL_DestroyTexture(texture);
}

}  // extern "C"
