#include "engine/sdl/ArtCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/StraightAlpha.h"
#include "engine/sdl/VectorLibrary.h"

namespace eng::sdl {

namespace {

// A raster serves sizes within this ratio of the size it was made at.
constexpr float kBucketTolerance = 1.075f;

// The libraries, loaded at the first picture that has to be parsed.
const VectorLibrary* Vector() {
    std::string unused;
    return VectorLibrary::Get(unused);
}

bool IntrinsicSize(const VectorLibrary& lib, RsvgHandle* handle, Vec2& size) {
    double w = 0.0, h = 0.0;
    if (lib.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0.0 && h > 0.0) {
        size = {float(w), float(h)};
        return true;
    }
    // Without width and height attributes the view box gives the size.
    gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle box;
    lib.rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (!hasBox || box.width <= 0.0 || box.height <= 0.0) return false;
    size = {float(box.width), float(box.height)};
    return true;
}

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

ArtCache::~ArtCache() {
    ReleaseTextures();
    for (auto& [name, picture] : pictures_)
        if (picture.handle != nullptr) Vector()->g_object_unref(picture.handle);  // loaded: it parsed this
}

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
    if (picture.handle != nullptr) return true;
    std::string why;
    const VectorLibrary* lib = VectorLibrary::Get(why);
    if (lib == nullptr) {
        log.Write("picture \"" + picture.name + "\" not drawn: " + why);
        return false;
    }
    GError* error = nullptr;
    picture.handle = lib->rsvg_handle_new_from_file(picture.path.c_str(), &error);
    bool ok = picture.handle != nullptr;
    if (!ok) {
        log.Write("picture \"" + picture.name + "\" not drawn: " + (error != nullptr ? error->message : picture.path));
    } else if (Vec2 size; !IntrinsicSize(*lib, picture.handle, size)) {
        log.Write("picture \"" + picture.name + "\" not drawn: " + picture.path + " has no size");
        lib->g_object_unref(picture.handle);
        picture.handle = nullptr;
        ok = false;
    } else {
        picture.svgSize = size;
        disk_.StoreSize(picture.name, picture.stamp, size);
    }
    if (error != nullptr) lib->g_error_free(error);
    return ok;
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
    Vec2 px = picture.svgSize * (pixelsPerUnit * 0.01f);
    float cap = float(maxTextureSize_) / std::max(px.x, px.y);
    if (cap < 1.0f) {
        pixelsPerUnit *= cap;
        px = px * cap;
    }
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
    const VectorLibrary& lib = *Vector();  // Parse loaded it

    cairo_surface_t* surface = lib.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = lib.cairo_create(surface);
    RsvgRectangle viewport{0.0, 0.0, double(width), double(height)};
    GError* error = nullptr;
    bool ok = lib.rsvg_handle_render_document(picture.handle, cr, &viewport, &error);
    lib.cairo_destroy(cr);
    lib.cairo_surface_flush(surface);
    if (!ok) {
        log.Write(std::string("could not draw a picture: ") + (error != nullptr ? error->message : "librsvg failed"));
        if (error != nullptr) lib.g_error_free(error);
        lib.cairo_surface_destroy(surface);
        return nullptr;
    }

    auto* pixels = reinterpret_cast<uint32_t*>(lib.cairo_image_surface_get_data(surface));
    int stride = lib.cairo_image_surface_get_stride(surface);
    StraightenAlpha(pixels, width, height, stride / 4);
    disk_.StorePixels(picture.name, picture.stamp, width, height, pixels, stride / 4);
    SDL_Texture* texture = Upload(pixels, width, height, stride, log, opaque);
    lib.cairo_surface_destroy(surface);
    return texture;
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
