#pragma once
// Converts cairo's premultiplied ARGB32 pixels to straight alpha for SDL's
// ordinary blend mode.
//
// Straight alpha (rather than a premultiplied custom blend mode) because the
// software renderer, which draws --headless screenshots, supports no custom
// blend modes; one pixel format and one blend mode serve every renderer. The
// classic flaw of straight alpha under linear filtering is a dark fringe, from
// transparent pixels whose colour is black bleeding into the edge; so fully
// transparent pixels take the alpha-weighted colour of their neighbours.
#include <cstdint>

namespace eng::sdl {

// pixels: native-endian 0xAARRGGBB words; strideWords: words per row.
void StraightenAlpha(uint32_t* pixels, int width, int height, int strideWords);

}  // namespace eng::sdl
