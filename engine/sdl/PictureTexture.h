#pragma once
// Makes the static textures the game draws its pictures from: art, text, the
// particles' soft dot.
//
// A software graphics driver (llvmpipe: under Xvfb, and on many low-end phones)
// makes its drawing code per kind of texture, and a texture with a side that
// is a power of two (1, 2, 4 ... 32, 64 ...) is another kind. The first such
// texture drawn in a way the driver has not met costs its frame some 55 ms of
// compiling, more than three frames at 60 a second, and the driver's disk cache
// does not always spare that on a later start. The game meets such sizes at
// random: a text 32 pixels high, a splash growing through 16 x 16 pixels, the
// 64-pixel dot; each one a stall in the middle of play.
//
// So on an accelerated renderer no texture made here has such a side: the
// picture goes in a texture one or two pixels wider or taller, whose extra
// columns or rows repeat the picture's last one, and is drawn from the part it
// fills (`extent`). Filtering at that edge reads the picture's last pixels, as
// it does at a texture's own edge, so what is drawn stays the same. The
// software renderer compiles nothing, and gets the picture as it is.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace eng::sdl {

struct PictureTexture {
    SDL_Texture* texture = nullptr;  // owned by the caller; nullptr when it could not be made
    Vec2 extent{1.0f, 1.0f};         // the picture's part of the texture, in texture coordinates; all of it
};

// A side that is not a power of two, at least `side`.
int SideWithoutPowerOfTwo(int side);
// Width x height ARGB pixels, `pitch` bytes a row, in a block of paddedWidth x
// paddedHeight (no smaller), its last column and row repeated into the padding.
std::vector<uint32_t> PadPixels(const void* pixels, int width, int height, int pitch, int paddedWidth, int paddedHeight);

// A static texture of width x height straight-alpha ARGB8888 pixels, `pitch`
// bytes a row, drawn blended and filtered linearly.
PictureTexture MakePictureTexture(SDL_Renderer* renderer, const void* pixels, int width, int height, int pitch);

}  // namespace eng::sdl
