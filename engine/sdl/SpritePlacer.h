#pragma once
// Where each sprite of the draw list goes on screen, and with which raster,
// kept from one frame to the next.
//
// A sprite's quad, tint and raster follow from its posed matrix and opacity,
// its picture, colour, offset and detail, the camera's mapping of the view, and
// the rasters the art cache holds. Most sprites keep all of those from frame to
// frame (the pond's weeds and stones, a panel standing open, a tadpole between
// two steps of its swim), so each slot of the list keeps what its sprite was
// placed from and the placement it gave, and places it again only when one of
// them changed. The numbers are compared bit for bit, so a kept placement is
// exactly the one that placing again would make.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/sdl/ArtCache.h"
#include "engine/sdl/QuadPainter.h"
#include "engine/sdl/ScreenMap.h"

namespace eng {
class Log;
}

namespace eng::sdl {

struct DrawItem;

// A sprite as it is about to be drawn.
struct SpriteQuad {
    SDL_Texture* texture = nullptr;  // owned by the art cache
    Quad quad;                       // view pixels
    SDL_Color color{};               // tint and opacity
    TexturePixels pixels;            // what is known of the texture's pixels, and the picture's part of it
};

class SpritePlacer {
public:
    explicit SpritePlacer(ArtCache& art) : art_(art) {}
    // The draw list was sorted again: each slot takes what its drawable kept in
    // the slot it had before (DrawList::slotsBefore).
    void FollowSlots(const std::vector<int>& slotsBefore);
    // The sprite's texture and screen quad, valid until the next call; nullptr
    // when it draws nothing (no picture, transparent, off screen, smaller than a pixel).
    const SpriteQuad* Place(const DrawItem& item, const ScreenMap& map, Log& log);

private:
    // The numbers a placement is made from.
    struct Inputs {
        Affine matrix;         // the posed world matrix
        Affine worldToScreen;  // the camera's mapping
        Vec2 viewSize;
        Color color;
        float alpha = 1.0f;
        Vec2 offset;
        float detail = 1.0f;
    };
    struct Kept {
        bool valid = false;          // placed at least once
        Inputs inputs;
        std::string picture;         // the picture's name
        uint64_t artVersion = 0;     // the art cache's version when placed
        bool drawn = false;          // what was placed draws
        SpriteQuad placed;
        // What a placement found on the way, which serves the next one too
        // while its own part of the inputs stands (a sprite that moves keeps
        // its picture and mostly its size):
        bool looked = false;               // `picture` was looked up
        ArtCache::Picture* art = nullptr;  // and found this; nullptr: missing
        float pixelsPerUnit = 0.0f;        // the raster size asked for
        ArtCache::Image image;             // and the raster it got; no raster: none
        uint64_t imageVersion = 0;         // the art cache's version when it got it
    };
    // Places the sprite from its inputs; false when it draws nothing.
    bool PlaceAfresh(const DrawItem& item, const ScreenMap& map, Log& log, Kept& kept);
    ArtCache& art_;
    std::vector<Kept> kept_;  // by slot of the draw list
};

}  // namespace eng::sdl
