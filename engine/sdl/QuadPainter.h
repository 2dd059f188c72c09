#pragma once
// Draws a texture onto a screen-space quad, tinted by a vertex colour.
//
// Where every pixel a draw shows is fully opaque and drawn at full alpha, it is
// drawn without blending: it hides what is under it either way, and a software
// graphics driver fills unblended pixels faster (llvmpipe: about a quarter,
// docs/benchmarks.md). That is known of a whole
// texture (its pixels are all opaque), or, for a large raster, of the part of it
// an upright quad shows in the view (AlphaTiles). The first frame blends all
// the same: the driver compiles its unblended drawing after the first present
// (Display::WarmUp), so the first frame does not wait for that.
//
// Quads go through SDL_RenderGeometry, which filters linearly on accelerated
// renderers. The software renderer (offscreen screenshots, and the fallback
// when no accelerated renderer starts) samples triangles without filtering,
// which leaves rotated art with ragged edges; it does rotate copies with
// smoothing, so there a rotated or mirrored rectangle is drawn as a rotated copy.
#include <SDL.h>

#include "engine/sdl/ScreenMap.h"

namespace eng::sdl {

class AlphaTiles;

// What is known of a texture's pixels.
struct TexturePixels {
    int width = 0;                      // the raster's size in pixels; 0
    int height = 0;                     //   (a flat picture's tiny texture stands for a raster of this size)
    bool opaque = false;                // every pixel fully opaque; false
    const AlphaTiles* tiles = nullptr;  // where it is wholly opaque; not known
    Vec2 extent{1.0f, 1.0f};            // the picture's part of the texture, in texture coordinates
                                        //   (PictureTexture.h); all of it
};

class QuadPainter {
public:
    explicit QuadPainter(SDL_Renderer* renderer);
    // A texture whose pixels are not known (text) is drawn as it is set up, blended;
    // only its picture's part (`extent`) is drawn.
    void Draw(SDL_Texture* texture, const Quad& quad, SDL_Color color, const TexturePixels& pixels = {}) const;
    // Whether every pixel the quad draws in the renderer's viewport is fully
    // opaque (its colour's alpha included), so it hides what is under it.
    bool OpaqueWhereDrawn(const Quad& quad, SDL_Color color, const TexturePixels& pixels) const;
    // Opaque pixels are drawn without blending from now on.
    void UseUnblended() { unblended_ = true; }

private:
    // The quad as a rotated copy; false when it is not a rectangle (a sheared quad).
    // Only on the software renderer, whose textures are never padded.
    bool DrawRotated(SDL_Texture* texture, const Quad& quad, SDL_Color color) const;

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool unblended_ = false;  // opaque pixels drawn unblended: from the start on the software renderer, which compiles nothing
};

}  // namespace eng::sdl
