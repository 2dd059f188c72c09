#pragma once
// A disk cache of rasterised art, so a later start draws its first frame without
// parsing or rasterising any SVG. Entries are keyed by the picture's name, the
// SVG file's size and modification time, and the raster's pixel size; an edited
// picture simply misses. Lives in $XDG_CACHE_HOME/mirefen/art/BUILD (default
// ~/.cache/mirefen/art/BUILD, one folder per build of the program, so the art of
// an updated game's old assets can be removed; see DiskCache.h). The cache is optional: any failure to read or write it
// only means the picture is rasterised as if it were not there.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace eng::sdl {

// A raster read from the cache: its file mapped into memory, so the pixels go
// to the texture without a copy. Unmapped when this goes. Entries are only ever
// replaced by renaming a whole new file over them, so the mapping cannot shrink.
class CachedPixels {
public:
    CachedPixels() = default;
    ~CachedPixels();
    CachedPixels(CachedPixels&& other) noexcept;
    CachedPixels& operator=(CachedPixels&& other) noexcept;
    const uint32_t* data() const { return pixels_; }  // straight-alpha ARGB, row after row; nullptr when empty

private:
    friend class RasterCache;
    void Release();
    void* map_ = nullptr;
    size_t bytes_ = 0;
    const uint32_t* pixels_ = nullptr;
};

// What a start needs to know of a picture before drawing it, kept so that it
// parses no SVG for art it has drawn before.
struct PictureInfo {
    Vec2 svgSize{};           // intrinsic size in SVG px; 0 x 0
    bool flatKnown = false;   // whether it is flat has been found out (at its first raster); false
    bool flat = false;        // one colour all over (see ArtCache); false
    uint32_t flatColour = 0;  // that colour, straight-alpha ARGB, when flat; 0
};

class RasterCache {
public:
    RasterCache();                       // the default folder
    explicit RasterCache(std::string dir);  // empty: a cache that keeps nothing

    // The stamp of an SVG file (its size and modification time), or false when it is missing.
    static bool Stamp(const std::string& svgPath, uint64_t& stamp);

    bool LoadInfo(const std::string& name, uint64_t stamp, PictureInfo& info) const;
    void StoreInfo(const std::string& name, uint64_t stamp, const PictureInfo& info) const;
    // Whether any raster is stored.
    bool HoldsPixels() const;
    // Straight-alpha ARGB pixels, width * height of them.
    bool LoadPixels(const std::string& name, uint64_t stamp, int width, int height, CachedPixels& out) const;
    void StorePixels(const std::string& name, uint64_t stamp, int width, int height, const uint32_t* pixels,
                     int strideInPixels) const;

private:
    std::string Entry(const std::string& name, uint64_t stamp, const std::string& suffix) const;
    std::string dir_;
};

}  // namespace eng::sdl
