#pragma once
// The ripple pools of the weather behaviours: ripple objects placed in the scene,
// all hidden. Each new ripple is the first hidden one in list order, shown at depth
// 0 with a random size from 0.1 to 1; a pool whose ripples all show gives none.
#include <vector>

#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace eng {
class Object;
class Random;
}  // namespace eng

namespace game {

// Shows a ripple at a world point; the ripple shown, or nullptr when none is free.
eng::Object* ShowRippleAt(const std::vector<eng::ObjectLink>& pool, eng::Vec2 at, eng::Random& random);

// Shows a ripple at a random point of the view (about 5.6 by 10 units) centred on `view`.
eng::Object* ScatterRipple(const std::vector<eng::ObjectLink>& pool, eng::Vec2 view, eng::Random& random);

}  // namespace game
