#include "engine/sdl/AlphaTiles.h"

#include <algorithm>
#include <cstddef>

namespace eng::sdl {

namespace {

// Every pixel of a tile is fully opaque. A row at a time, its pixels' bits
// ANDed (which the compiler does many at once); it stops at the first row that
// is not all opaque, so a raster made mostly of soft edges is looked at hardly
// more than a row a tile.
bool TileOpaque(const uint32_t* pixels, int stride, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(stride);
        uint32_t all = 0xffffffffu;
        for (int x = x0; x < x1; ++x) all &= row[x];
        if ((all >> 24) != 0xffu) return false;
    }
    return true;
}

}  // namespace

AlphaTiles::AlphaTiles(const uint32_t* pixels, int width, int height, int strideInPixels)
    : width_(width), height_(height), columns_((width + kTile - 1) / kTile), rows_((height + kTile - 1) / kTile) {
    opaque_.reserve(size_t(columns_) * size_t(rows_));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            opaque_.push_back(TileOpaque(pixels, strideInPixels, c * kTile, r * kTile, std::min(width, (c + 1) * kTile),
                                         std::min(height, (r + 1) * kTile)));
}

bool AlphaTiles::Opaque(int x0, int y0, int x1, int y1) const {
    if (width_ < 1 || height_ < 1) return false;
    int c0 = std::clamp(std::min(x0, x1), 0, width_ - 1) / kTile, c1 = std::clamp(std::max(x0, x1), 0, width_ - 1) / kTile;
    int r0 = std::clamp(std::min(y0, y1), 0, height_ - 1) / kTile, r1 = std::clamp(std::max(y0, y1), 0, height_ - 1) / kTile;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!opaque_[size_t(r) * size_t(columns_) + size_t(c)]) return false;
    return true;
}

}  // namespace eng::sdl
