// Drawing without blending where a picture is opaque: the same pixels as blending it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/sdl/AlphaTiles.h"
#include "engine/sdl/QuadPainter.h"

using namespace eng;
using namespace eng::sdl;

namespace {

// Straight-alpha ARGB of one green at an alpha.
uint32_t Green(uint32_t alpha) { return alpha << 24 | 0x00c020u; }

// A 64 x 64 raster: opaque inside [16, 48) in both directions, a soft rim
// around that, and clear corners, as anti-aliased art is.
std::vector<uint32_t> Badge() {
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int edge = std::min(std::min(x, 63 - x), std::min(y, 63 - y));  // pixels from the border
            pixels[size_t(y) * 64 + size_t(x)] = edge >= 16 ? Green(255) : edge >= 4 ? Green(uint32_t(edge * 15)) : 0u;
        }
    return pixels;
}

Quad Rect(float x0, float y0, float x1, float y1) { return Quad{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

}  // namespace

TEST(AlphaTiles, FindsWhereARasterIsWhollyOpaque) {
    std::vector<uint32_t> pixels = Badge();
    pixels[size_t(40) * 64 + 20] = Green(254);  // one pixel of the opaque middle, in the tile at (16, 32)
    AlphaTiles tiles(pixels.data(), 64, 64, 64);
    EXPECT_TRUE(tiles.Opaque(16, 16, 47, 31));
    EXPECT_FALSE(tiles.Opaque(16, 16, 47, 32)) << "reaches the tile with the one pixel that is not opaque";
    EXPECT_TRUE(tiles.Opaque(32, 16, 47, 47));
    EXPECT_FALSE(tiles.Opaque(15, 20, 20, 25)) << "reaches the rim";
    EXPECT_FALSE(tiles.Opaque(0, 0, 3, 3)) << "a clear corner";

    std::vector<uint32_t> solid(40 * 20, Green(255));
    AlphaTiles whole(solid.data(), 40, 20, 40);  // tiles cut short at the right and bottom
    EXPECT_TRUE(whole.Opaque(-10, -10, 100, 100)) << "clamped to the raster";
}

// Each quad is drawn over a red view by the painter and by plain blending: the
// pixels must be the same, and the painter must take the unblended way only
// where everything the quad shows of the picture is opaque.
TEST(QuadPainter, DrawsUnblendedOnlyWhereWhatItShowsIsOpaqueAndTheSamePixels) {
    SDL_Surface* painted = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* blended = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* painter = SDL_CreateSoftwareRenderer(painted);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(blended);
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(plain, nullptr);
    std::vector<uint32_t> pixels = Badge();
    AlphaTiles tiles(pixels.data(), 64, 64, 64);
    auto texture = [&](SDL_Renderer* renderer) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        SDL_UpdateTexture(t, nullptr, pixels.data(), 64 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* mine = texture(painter);
    SDL_Texture* theirs = texture(plain);
    QuadPainter quads(painter);
    const TexturePixels known{64, 64, false, &tiles};

    struct Case {
        const char* what;
        Quad quad;
        Uint8 alpha;
        bool opaque;
    };
    // Drawn at twice its size the badge's opaque middle is 64 pixels across.
    const Case cases[] = {
        {"the view sees only the opaque middle", Rect(-40, -40, 88, 88), 255, true},
        {"mirrored, the same", Rect(88, -40, -40, 88), 255, true},
        {"the rim comes into the view", Rect(-20, -40, 108, 88), 255, false},
        {"drawn see-through", Rect(-40, -40, 88, 88), 200, false},
        {"a small badge inside the view", Rect(8, 8, 40, 40), 255, false},
        {"turned a little", Quad{{{-40, -36}, {88, -44}, {96, 84}, {-32, 92}}}, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Color colour{255, 255, 255, c.alpha};
        EXPECT_EQ(quads.OpaqueWhereDrawn(c.quad, colour, known), c.opaque);
        for (SDL_Renderer* r : {painter, plain}) {
            SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
            SDL_RenderClear(r);
        }
        quads.Draw(mine, c.quad, colour, known);
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        SDL_GetTextureBlendMode(mine, &mode);
        EXPECT_EQ(mode, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        QuadPainter(plain).Draw(theirs, c.quad, colour);  // nothing known: blended
        SDL_RenderFlush(painter);
        SDL_RenderFlush(plain);
        EXPECT_EQ(std::memcmp(painted->pixels, blended->pixels, size_t(painted->pitch) * 48), 0);
    }
    SDL_DestroyRenderer(painter);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(painted);
    SDL_FreeSurface(blended);
}
