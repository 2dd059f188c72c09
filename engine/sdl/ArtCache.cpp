#include "engine/sdl/ArtCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/StraightAlpha.h"

namespace eng::sdl {

namespace {

// A raster serves sizes within this ratio of the size it was made at.
constexpr float kBucketTolerance = 1.075f;

// Every pixel's alpha is 255. Most art has a clear corner, where this stops at once.
bool AllOpaque(const uint32_t* pixels, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(stride / 4);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xffu) return false;
    }
    return true;
}

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::string artDir, size_t budgetBytes)
    : renderer_(renderer), dir_(std::move(artDir)), budget_(budgetBytes) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        int most = std::min(info.max_texture_width, info.max_texture_height);
        if (most > 0) maxTextureSize_ = std::min(maxTextureSize_, most);
    }
}

ArtCache::~ArtCache() { ReleaseTextures(); }

void ArtCache::ReleaseTextures() {
    for (auto& [name, picture] : pictures_) {
        for (Raster& r : picture.rasters) SDL_DestroyTexture(r.texture);
        picture.rasters.clear();
    }
    bytes_ = 0;
}

ArtCache::Picture* ArtCache::Find(std::string_view name, Log& log) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        Picture picture;
        picture.name = std::string(name);
        picture.path = dir_ + "/" + picture.name + ".svg";
        if (!RasterCache::Stamp(picture.path, picture.stamp)) {
            log.Write("picture \"" + picture.name + "\" not drawn: " + picture.path + " is missing");
        } else if (disk_.LoadSize(picture.name, picture.stamp, picture.svgSize) || Parse(picture, log)) {
            picture.missing = false;
        }
        it = pictures_.emplace(std::string(name), std::move(picture)).first;
    }
    return it->second.missing ? nullptr : &it->second;
}

bool ArtCache::Parse(Picture& picture, Log& log) {
    if (picture.svg) return true;
    std::string why;
    picture.svg = SvgPicture::Open(picture.path, why);
    if (!picture.svg) {
        log.Write("picture \"" + picture.name + "\" not drawn: " + why);
        return false;
    }
    picture.svgSize = picture.svg->size();
    disk_.StoreSize(picture.name, picture.stamp, picture.svgSize);
    return true;
}

Vec2 ArtCache::WorldSize(const Picture& picture) { return picture.svgSize * 0.01f; }

SDL_Texture* ArtCache::Texture(Picture& picture, float pixelsPerUnit, Log& log, bool* opaque) {
    if (!(pixelsPerUnit > 1e-3f)) return nullptr;  // collapsed to nothing (or not a number)
    Raster* best = nullptr;
    float bestRatio = kBucketTolerance;
    for (Raster& r : picture.rasters) {
        float ratio = std::max(r.pixelsPerUnit / pixelsPerUnit, pixelsPerUnit / r.pixelsPerUnit);
        if (ratio <= bestRatio) {
            best = &r;
            bestRatio = ratio;
        }
    }
    if (best != nullptr) {
        best->lastUsed = frame_;
        if (opaque != nullptr) *opaque = best->opaque;
        return best->texture;
    }

    // Pixel size of the raster; a huge request is capped at the renderer's limit.
    // The capped raster is kept under the size asked for, which it answers from
    // now on: kept under its own smaller size, every later frame asking for the
    // same size would miss it and draw the picture again.
    Vec2 px = picture.svgSize * (pixelsPerUnit * 0.01f);
    float cap = float(maxTextureSize_) / std::max(px.x, px.y);
    if (cap < 1.0f) px = px * cap;
    int width = int(std::lround(px.x));
    int height = int(std::lround(px.y));
    if (width < 1 || height < 1) return nullptr;

    bool allOpaque = false;
    SDL_Texture* texture = Rasterise(picture, width, height, log, allOpaque);
    if (texture == nullptr) return nullptr;
    size_t bytes = size_t(width) * size_t(height) * 4u;
    EvictTo(budget_ > bytes ? budget_ - bytes : 0);
    picture.rasters.push_back({texture, pixelsPerUnit, bytes, frame_, allOpaque});
    if (opaque != nullptr) *opaque = allOpaque;
    bytes_ += bytes;
    return texture;
}

SDL_Texture* ArtCache::Rasterise(Picture& picture, int width, int height, Log& log, bool& opaque) {
    if (CachedPixels cached; disk_.LoadPixels(picture.name, picture.stamp, width, height, cached))
        return Upload(cached.data(), width, height, width * 4, log, opaque);
    if (!Parse(picture, log)) return nullptr;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (std::string why; !picture.svg->Render(width, height, pixels.data(), why)) {
        log.Write("could not draw a picture: " + why);
        return nullptr;
    }
    StraightenAlpha(pixels.data(), width, height, width);
    disk_.StorePixels(picture.name, picture.stamp, width, height, pixels.data(), width);
    return Upload(pixels.data(), width, height, width * 4, log, opaque);
}

SDL_Texture* ArtCache::Upload(const uint32_t* pixels, int width, int height, int stride, Log& log, bool& opaque) {
    opaque = AllOpaque(pixels, width, height, stride);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        log.Write(std::string("could not make a texture for a picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, pixels, stride);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void ArtCache::EvictTo(size_t budget) {
    while (bytes_ > budget) {
        // Least recently drawn first; what this frame drew stays even over budget.
        Picture* owner = nullptr;
        size_t index = 0;
        uint64_t oldest = frame_;
        for (auto& [name, picture] : pictures_)
            for (size_t i = 0; i < picture.rasters.size(); ++i)
                if (picture.rasters[i].lastUsed < oldest) {
                    oldest = picture.rasters[i].lastUsed;
                    owner = &picture;
                    index = i;
                }
        if (owner == nullptr) return;
        Raster& r = owner->rasters[index];
        SDL_DestroyTexture(r.texture);
        bytes_ -= r.bytes;
        owner->rasters.erase(owner->rasters.begin() + std::ptrdiff_t(index));
    }
}

}  // namespace eng::sdl
