/*
 * Rewrites each pixel in place from a snapshot: one with some alpha has its colour divided by it,
 * and one with none borrows colour from the pixels around it but keeps alpha 0.
 */
#include "engine/sdl/StraightAlpha.h"

#include <cstddef>
#include <vector>

namespace eng::sdl {

namespace {

uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// Rounds to nearest: with a = 128, a channel of 64 gives (16320 + 64) / 128 = 128. No channel may
// exceed a, or the result passes 255 and spills into the channel above.
uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0 || a == 255) return p;
    auto un = [a](uint32_t c) { return (c * 255u + a / 2u) / a; };
    return (a << 24) | (un(Channel(p, 16)) << 16) | (un(Channel(p, 8)) << 8) | un(Channel(p, 0));
}

}  // namespace

void StraightenAlpha(uint32_t* pixels, int width, int height, int strideWords) {
    // The neighbours must be read as cairo left them, so the bleed reads a copy.
    std::vector<uint32_t> source(pixels, pixels + std::size_t(strideWords) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = source[std::size_t(y) * strideWords + x];
            uint32_t& out = pixels[std::size_t(y) * strideWords + x];
            if ((p >> 24) != 0) {
                out = Unpremultiply(p);
                continue;
            }
            // Premultiplied channels summed are already alpha-weighted.
            uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    uint32_t q = source[std::size_t(ny) * strideWords + nx];
                    a += q >> 24;
                    r += Channel(q, 16);
                    g += Channel(q, 8);
                    b += Channel(q, 0);
                }
            }
            // With no visible neighbour there is no colour to take, and the average below would
            // divide by zero; the pixel stays as it was.
            if (a == 0) continue;
            auto avg = [a](uint32_t c) { return (c * 255u + a / 2u) / a; };
            out = (avg(r) << 16) | (avg(g) << 8) | avg(b);
        }
    }
}

}  // namespace eng::sdl
