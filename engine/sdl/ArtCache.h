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
//
// A flat picture, one colour all over (the plain square that shades and panels
// stretch over the whole view), draws the same pixels from a raster of any size:
// one tiny texture of its colour serves every size, where rasters at the size
// drawn took tens of megabytes, and a first launch 0.15 s, for a colour. A
// picture is taken for flat when a raster of it 32 pixels across is one colour.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/sdl/AlphaTiles.h"
#include "engine/sdl/NameMap.h"
#include "engine/sdl/PictureTexture.h"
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
    struct Raster;
    // The parsed picture, or nullptr when its file is missing or unreadable (logged once).
    Picture* Find(std::string_view name, Log& log);
    // The picture's size in world units at world scale 1.
    static Vec2 WorldSize(const Picture& picture);
    // A raster ready to draw.
    struct Image {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
        int width = 0;                   // the raster's size in pixels for the size asked; a flat
        int height = 0;                  //   picture's tiny texture stands for a raster of this size
        bool opaque = false;             // every pixel fully opaque: may be drawn without blending
        Vec2 extent{1.0f, 1.0f};         // the raster's part of the texture (PictureTexture.h); all of it
        const AlphaTiles* tiles = nullptr;  // where a large raster that is not all opaque is opaque; none
        Raster* raster = nullptr;        // the raster it is, while version() stands; none
    };
    // A raster drawn at `pixelsPerUnit` screen pixels per world unit of the
    // picture's own frame; no texture when that would be smaller than a pixel.
    Image Texture(Picture& picture, float pixelsPerUnit, Log& log);
    // Moves whenever a raster is made or dropped: an Image, its texture and its
    // raster's place stay valid while it stands.
    uint64_t version() const { return version_; }
    // The raster of an Image of this version is drawn again this frame, as
    // Texture would have marked it, so that it is not the first to go.
    void Redrawn(Raster& raster) { raster.lastUsed = frame_; }

    // Starts a frame for the recency order.
    void BeginFrame() { ++frame_; }
    // Drops every texture (the renderer lost them), keeping the parsed pictures.
    void ReleaseTextures();
    size_t textureBytes() const { return bytes_; }

    struct Raster {
        SDL_Texture* texture = nullptr;  // owned; nullptr for a flat picture, whose one texture serves all sizes
        float pixelsPerUnit = 0.0f;      // screen pixels per world unit asked for (its own, unless capped); 0
        int width = 0;                   // pixels; 0
        int height = 0;                  // pixels; 0
        size_t bytes = 0;                // texture memory; 0
        uint64_t lastUsed = 0;           // frame number of its last draw; 0
        bool opaque = false;             // every pixel fully opaque: may be drawn without blending; false
        Vec2 extent{1.0f, 1.0f};         // its part of the texture (PictureTexture.h); all of it
        std::shared_ptr<const AlphaTiles> tiles;  // where it is opaque, when it is large and not all opaque; none
    };
    struct Picture {
        std::string name;              // art name; empty
        std::string path;              // the SVG file; empty
        uint64_t stamp = 0;            // the file's size and time, keying the disk cache; 0
        bool missing = true;           // the file is missing or unreadable: draws nothing; true
        std::unique_ptr<SvgPicture> svg;  // the parsed file, parsed only when a raster is made; empty
        PictureInfo info;              // its size in SVG px, and whether it is flat
        std::vector<Raster> rasters;   // one per size bucket in use
        // The size last asked for and the raster that served it, which serves it
        // again until the rasters change: most art is drawn at one size frame
        // after frame. -1: none.
        float lastAsked = 0.0f;
        int lastRaster = -1;
        PictureTexture flat;           // a flat picture's texture, owned, made at its first draw; none
        bool flatOpaque = false;       // its colour is fully opaque; false
    };

private:
    static Image Show(const Picture& picture, Raster& raster);
    // The raster's texture, and what is known of its pixels; false when it could not be made.
    bool Rasterise(Picture& picture, Raster& made, Log& log);
    // Parses the file; on its first parse notes its size in the disk cache.
    bool Parse(Picture& picture, Log& log);
    // Draws a small raster of the picture to tell whether it is flat, before its first raster is made.
    bool LearnWhetherFlat(Picture& picture, Log& log);
    // A texture of the pixels, and whether they are all opaque; where they are,
    // too, when `tiles` is given and the raster is large enough to gain by it.
    PictureTexture Upload(const uint32_t* pixels, int width, int height, int stride, Log& log, bool& opaque,
                          std::shared_ptr<const AlphaTiles>* tiles = nullptr);
    void EvictTo(size_t budget);

    SDL_Renderer* renderer_;
    std::string dir_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    uint64_t version_ = 0;
    int maxTextureSize_ = 4096;
    NameMap<Picture> pictures_;  // a picture stays where it is while others are added
    RasterCache disk_;
};

}  // namespace eng::sdl
