#include "engine/sdl/ArtCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/StraightAlpha.h"

namespace eng::sdl {

namespace {

// A raster serves sizes within this ratio of the size it was made at.
constexpr float kBucketTolerance = 1.075f;

// A flat picture's texture is three pixels square: its sides are no powers of
// two, as the art's and the text's are not, so the graphics driver draws it with
// the code it has for them (a texture with such sides needs code of its own).
constexpr int kFlatSide = 3;

// The longest side of the raster that tells whether a picture is flat. A
// feature that leaves no trace on it would be far under a pixel's hundredth.
constexpr int kFlatProbe = 32;

// Rasters of fewer pixels are not tiled: the part of a small one that shows is
// rarely opaque where the whole is not, and the fill it could save is small.
constexpr int kSmallestTiled = 128 * 128;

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
        for (Raster& r : picture.rasters)
            if (r.texture != nullptr) SDL_DestroyTexture(r.texture);
        picture.rasters.clear();
        picture.lastRaster = -1;
        if (picture.flat.texture != nullptr) SDL_DestroyTexture(picture.flat.texture);
        picture.flat = {};
    }
    bytes_ = 0;
    ++version_;
}

ArtCache::Picture* ArtCache::Find(std::string_view name, Log& log) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        Picture picture;
        picture.name = std::string(name);
        picture.path = dir_ + "/" + picture.name + ".svg";
        if (!RasterCache::Stamp(picture.path, picture.stamp)) {
            log.Write("picture \"" + picture.name + "\" not drawn: " + picture.path + " is missing");
        } else if (disk_.LoadInfo(picture.name, picture.stamp, picture.info) || Parse(picture, log)) {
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
    if (picture.info.svgSize.x > 0.0f) return true;  // known from the disk cache
    picture.info.svgSize = picture.svg->size();
    disk_.StoreInfo(picture.name, picture.stamp, picture.info);
    return true;
}

bool ArtCache::LearnWhetherFlat(Picture& picture, Log& log) {
    if (!Parse(picture, log)) return false;
    Vec2 size = picture.info.svgSize * (float(kFlatProbe) / std::max(picture.info.svgSize.x, picture.info.svgSize.y));
    int width = std::max(1, int(std::lround(size.x))), height = std::max(1, int(std::lround(size.y)));
    std::vector<uint32_t> probe(size_t(width) * size_t(height));
    std::string unused;
    picture.info.flatKnown = true;
    if (picture.svg->Render(width, height, probe.data(), unused) &&
        std::all_of(probe.begin(), probe.end(), [&](uint32_t p) { return p == probe[0]; })) {
        StraightenAlpha(probe.data(), width, height, width);
        picture.info.flat = true;
        picture.info.flatColour = probe[0];
    }
    disk_.StoreInfo(picture.name, picture.stamp, picture.info);
    return true;
}

Vec2 ArtCache::WorldSize(const Picture& picture) { return picture.info.svgSize * 0.01f; }

ArtCache::Image ArtCache::Texture(Picture& picture, float pixelsPerUnit, Log& log) {
    if (!(pixelsPerUnit > 1e-3f)) return {};  // collapsed to nothing (or not a number)
    if (picture.lastRaster >= 0 && pixelsPerUnit == picture.lastAsked) {
        Raster& same = picture.rasters[size_t(picture.lastRaster)];
        same.lastUsed = frame_;
        return Show(picture, same);
    }
    int best = -1;
    float bestRatio = kBucketTolerance;
    for (size_t i = 0; i < picture.rasters.size(); ++i) {
        const Raster& r = picture.rasters[i];
        float ratio = std::max(r.pixelsPerUnit / pixelsPerUnit, pixelsPerUnit / r.pixelsPerUnit);
        if (ratio <= bestRatio) {
            best = int(i);
            bestRatio = ratio;
        }
    }
    if (best >= 0) {
        picture.lastAsked = pixelsPerUnit;
        picture.lastRaster = best;
        picture.rasters[size_t(best)].lastUsed = frame_;
        return Show(picture, picture.rasters[size_t(best)]);
    }

    // Pixel size of the raster; a huge request is capped at the renderer's limit.
    // The capped raster is kept under the size asked for, which it answers from
    // now on: kept under its own smaller size, every later frame asking for the
    // same size would miss it and draw the picture again.
    Vec2 px = picture.info.svgSize * (pixelsPerUnit * 0.01f);
    float cap = float(maxTextureSize_) / std::max(px.x, px.y);
    if (cap < 1.0f) px = px * cap;
    Raster made;
    made.pixelsPerUnit = pixelsPerUnit;
    made.width = int(std::lround(px.x));
    made.height = int(std::lround(px.y));
    made.lastUsed = frame_;
    if (made.width < 1 || made.height < 1) return {};
    if (!picture.info.flatKnown && !LearnWhetherFlat(picture, log)) return {};
    if (picture.info.flat) {
        // A size bucket of its own, as any picture's, so it is placed on screen
        // as a raster of that size would be; its texture is the shared one.
        if (picture.flat.texture == nullptr) {
            std::vector<uint32_t> pixels(kFlatSide * kFlatSide, picture.info.flatColour);
            picture.flat = Upload(pixels.data(), kFlatSide, kFlatSide, kFlatSide * 4, log, picture.flatOpaque);
            if (picture.flat.texture == nullptr) return {};
        }
        made.opaque = picture.flatOpaque;
        made.extent = picture.flat.extent;
    } else {
        if (!Rasterise(picture, made, log)) return {};
        made.bytes = size_t(made.width) * size_t(made.height) * 4u;
    }
    EvictTo(budget_ > made.bytes ? budget_ - made.bytes : 0);
    picture.rasters.push_back(made);
    picture.lastRaster = -1;
    ++version_;
    bytes_ += made.bytes;
    return Show(picture, picture.rasters.back());
}

ArtCache::Image ArtCache::Show(const Picture& picture, Raster& raster) {
    return {raster.texture != nullptr ? raster.texture : picture.flat.texture, raster.width, raster.height, raster.opaque,
            raster.extent, raster.tiles.get(), &raster};
}

bool ArtCache::Rasterise(Picture& picture, Raster& made, Log& log) {
    const int width = made.width, height = made.height;
    PictureTexture texture;
    if (CachedPixels cached; disk_.LoadPixels(picture.name, picture.stamp, width, height, cached)) {
        texture = Upload(cached.data(), width, height, width * 4, log, made.opaque, &made.tiles);
    } else {
        if (!Parse(picture, log)) return false;
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        if (std::string why; !picture.svg->Render(width, height, pixels.data(), why)) {
            log.Write("could not draw a picture: " + why);
            return false;
        }
        StraightenAlpha(pixels.data(), width, height, width);
        disk_.StorePixels(picture.name, picture.stamp, width, height, pixels.data(), width);
        texture = Upload(pixels.data(), width, height, width * 4, log, made.opaque, &made.tiles);
    }
    made.texture = texture.texture;
    made.extent = texture.extent;
    return made.texture != nullptr;
}

PictureTexture ArtCache::Upload(const uint32_t* pixels, int width, int height, int stride, Log& log, bool& opaque,
                                std::shared_ptr<const AlphaTiles>* tiles) {
    opaque = AllOpaque(pixels, width, height, stride);
    if (tiles != nullptr && !opaque && width * height >= kSmallestTiled)
        *tiles = std::make_shared<const AlphaTiles>(pixels, width, height, stride / 4);
    PictureTexture texture = MakePictureTexture(renderer_, pixels, width, height, stride);
    if (texture.texture == nullptr) log.Write(std::string("could not make a texture for a picture: ") + SDL_GetError());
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
        if (r.texture != nullptr) SDL_DestroyTexture(r.texture);
        bytes_ -= r.bytes;
        owner->rasters.erase(owner->rasters.begin() + std::ptrdiff_t(index));
        owner->lastRaster = -1;
        ++version_;
    }
}

}  // namespace eng::sdl
