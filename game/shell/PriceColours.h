#pragma once
// The red a price or a coin count turns when the coins do not reach it. Pure
// red reads poorly on what those texts stand on (2.3:1 on the lime buttons,
// 3.8:1 on the shop's cream cards, 3.8:1 on the pond's dark top shade), so it
// comes in two shades, each at least 4.5:1 where it is used: a deep red on the
// light faces and a light red on the dark HUD.
#include "engine/core/Math.h"

namespace game {

inline constexpr eng::Color kPriceRedOnLight{0.58f, 0.0f, 0.0f, 1.0f};   // #940000: the revive button, the shop's cards
inline constexpr eng::Color kPriceRedOnDark{1.0f, 0.667f, 0.635f, 1.0f};  // #ffaaa2: the pond's coin counter

}  // namespace game
