#pragma once
// The game's SVG art, rasterised (SvgPicture) at the size it is drawn on screen.
//
// 100 SVG px are one world unit at world scale 1. Each picture is parsed once;
// its rasters are kept per size bucket: a raster is reused while the size drawn
// is within 7.5% of the size it was made at (buckets about 15% wide), so art that
// stays still is drawn pixel for pixel and art that grows or shrinks is made
// again only every few steps. The total texture memory is bounded; the least
// recently drawn rasters go first. Rasters are also kept on disk (RasterCache), so
// a later start parses no SVG for the art it has drawn before.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/sdl/RasterCache.h"
#include "engine/sdl/SvgPicture.h"

namespace eng {
class Log;
}

namespace eng::sdl {

class ArtCache {
public:
    // artDir: the folder holding NAME.svg; budgetBytes: texture memory kept at most.
    ArtCache(SDL_Renderer* renderer, std::string artDir, size_t budgetBytes = size_t(160) << 20);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    struct Picture;
    // The parsed picture, or nullptr when its file is missing or unreadable (logged once).
    Picture* Find(std::string_view name, Log& log);
    // The picture's size in world units at world scale 1.
    static Vec2 WorldSize(const Picture& picture);
    // A raster drawn at `pixelsPerUnit` screen pixels per world unit of the picture's
    // own frame; nullptr when that would be smaller than a pixel. `opaque`, when
    // given, tells whether every pixel of it is fully opaque.
    SDL_Texture* Texture(Picture& picture, float pixelsPerUnit, Log& log, bool* opaque = nullptr);

    // Starts a frame for the recency order.
    void BeginFrame() { ++frame_; }
    // Drops every texture (the renderer lost them), keeping the parsed pictures.
    void ReleaseTextures();
    size_t textureBytes() const { return bytes_; }

    struct Raster {
        SDL_Texture* texture = nullptr;  // owned
        float pixelsPerUnit = 0.0f;      // screen pixels per world unit asked for (its own, unless capped); 0
        size_t bytes = 0;                // texture memory; 0
        uint64_t lastUsed = 0;           // frame number of its last draw; 0
        bool opaque = false;             // every pixel fully opaque: may be drawn without blending; false
    };
    struct Picture {
        std::string name;              // art name; empty
        std::string path;              // the SVG file; empty
        uint64_t stamp = 0;            // the file's size and time, keying the disk cache; 0
        bool missing = true;           // the file is missing or unreadable: draws nothing; true
        std::unique_ptr<SvgPicture> svg;  // the parsed file, parsed only when a raster is made; empty
        Vec2 svgSize{};                // intrinsic size in SVG px; 0 x 0
        std::vector<Raster> rasters;   // one per size bucket in use
    };

private:
    // The raster's texture, and whether all its pixels are opaque.
    SDL_Texture* Rasterise(Picture& picture, int width, int height, Log& log, bool& opaque);
    bool Parse(Picture& picture, Log& log);
    SDL_Texture* Upload(const uint32_t* pixels, int width, int height, int stride, Log& log, bool& opaque);
    void EvictTo(size_t budget);

    SDL_Renderer* renderer_;
    std::string dir_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    int maxTextureSize_ = 4096;
    std::map<std::string, Picture, std::less<>> pictures_;
    RasterCache disk_;
};

}  // namespace eng::sdl
