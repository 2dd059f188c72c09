/*
 * Turns a block of ARGB pixels into a static SDL texture. The kind of renderer decides whether the
 * sides may change; if either does, a padded copy and its pitch replace the caller's before the
 * upload, and the extent shrinks to match. The copy is needed only until SDL_UpdateTexture
 * returns.
 */
#include "engine/sdl/PictureTexture.h"

#include <algorithm>
#include <cstring>

namespace eng::sdl {

namespace {

bool PowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// A failed query counts as not software, so the picture is then padded.
bool SoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

std::vector<uint32_t> PadPixels(const void* pixels, int width, int height, int pitch, int paddedWidth, int paddedHeight) {
    std::vector<uint32_t> out(size_t(paddedWidth) * size_t(paddedHeight));
    for (int y = 0; y < paddedHeight; ++y) {
        // Rows past the picture read its last one: padding 64 rows to 65 copies row 63 twice.
        // Width and height must be at least 1, or this index and row[width - 1] fall outside the
        // pixels.
        const auto* from = static_cast<const uint8_t*>(pixels) + size_t(std::min(y, height - 1)) * size_t(pitch);
        uint32_t* row = out.data() + size_t(y) * size_t(paddedWidth);
        std::memcpy(row, from, size_t(width) * 4u);
        for (int x = width; x < paddedWidth; ++x) row[x] = row[width - 1];
    }
    return out;
}

// Side 1 takes two steps, to 3; a larger power of two takes one, as 64 gives 65.
int SideWithoutPowerOfTwo(int side) {
    while (PowerOfTwo(side)) ++side;
    return side;
}

PictureTexture MakePictureTexture(SDL_Renderer* renderer, const void* pixels, int width, int height, int pitch) {
    PictureTexture made;
    int textureWidth = width, textureHeight = height;
    std::vector<uint32_t> padded;
    if (!SoftwareRenderer(renderer)) {
        textureWidth = SideWithoutPowerOfTwo(width);
        textureHeight = SideWithoutPowerOfTwo(height);
    }
    if (textureWidth != width || textureHeight != height) {
        padded = PadPixels(pixels, width, height, pitch, textureWidth, textureHeight);
        pixels = padded.data();
        pitch = textureWidth * 4;
        made.extent = {float(width) / float(textureWidth), float(height) / float(textureHeight)};
    }
    made.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, textureWidth, textureHeight);
    if (made.texture == nullptr) return {};
    SDL_UpdateTexture(made.texture, nullptr, pixels, pitch);
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    return made;
}

}  // namespace eng::sdl
