#pragma once
// A disk cache of rasterised art, so a later start draws its first frame without
// parsing or rasterising any SVG. Entries are keyed by the picture's name, the
// SVG file's size and modification time, and the raster's pixel size; an edited
// picture simply misses. Lives in $XDG_CACHE_HOME/mirefen/art (default
// ~/.cache/mirefen/art). The cache is optional: any failure to read or write it
// only means the picture is rasterised as if it were not there.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng::sdl {

class RasterCache {
public:
    RasterCache();                       // the default folder
    explicit RasterCache(std::string dir);  // empty: a cache that keeps nothing

    // The stamp of an SVG file (its size and modification time), or false when it is missing.
    static bool Stamp(const std::string& svgPath, uint64_t& stamp);

    bool LoadSize(const std::string& name, uint64_t stamp, Vec2& svgSize) const;
    void StoreSize(const std::string& name, uint64_t stamp, Vec2 svgSize) const;
    // Straight-alpha ARGB pixels, width * height of them.
    bool LoadPixels(const std::string& name, uint64_t stamp, int width, int height, std::vector<uint32_t>& out) const;
    void StorePixels(const std::string& name, uint64_t stamp, int width, int height, const uint32_t* pixels,
                     int strideInPixels) const;

private:
    std::string Entry(const std::string& name, uint64_t stamp, const std::string& suffix) const;
    void WriteAtomically(const std::string& path, const void* data, size_t bytes) const;
    std::string dir_;
};

}  // namespace eng::sdl
