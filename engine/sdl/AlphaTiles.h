#pragma once
// Where a raster is wholly opaque, found once when the raster is made: its
// pixels in square tiles, each marked when every pixel in it is fully opaque.
//
// A picture that is opaque wherever it is seen may be drawn without blending
// (the same pixels, filled much faster by a software graphics driver), and
// hides what is under it. The pond's backdrop is such a picture: only its
// anti-aliased rim, which lies beyond the view, lets anything show through.
#include <cstdint>
#include <vector>

namespace eng::sdl {

class AlphaTiles {
public:
    // Sides of a tile in pixels: small enough to follow a picture's outline, and
    // a few hundred bytes for the largest art.
    static constexpr int kTile = 16;

    // pixels: straight-alpha ARGB words, width x height, strideInPixels words a row.
    AlphaTiles(const uint32_t* pixels, int width, int height, int strideInPixels);

    // Whether every pixel of [x0, x1] x [y0, y1] (inclusive; clamped to the
    // raster, so a rectangle beyond an edge asks for the edge) is fully opaque.
    bool Opaque(int x0, int y0, int x1, int y1) const;

private:
    int width_, height_;
    int columns_, rows_;
    std::vector<bool> opaque_;  // per tile, row after row
};

}  // namespace eng::sdl
