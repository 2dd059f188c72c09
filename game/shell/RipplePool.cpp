#include "game/shell/RipplePool.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

namespace {

eng::Object* FirstHidden(const std::vector<eng::ObjectLink>& pool) {
    for (const auto& ripple : pool)
        if (ripple && !ripple->activeSelf()) return ripple.get();
    return nullptr;
}

void Show(eng::Object& ripple, eng::Vec2 at, eng::Random& random) {
    ripple.SetActive(true);
    ripple.SetPosition(eng::Vec3{at.x, at.y, 0.0f});
    float k = random.Range(0.1f, 1.0f);
    ripple.SetLocalScale(eng::Vec3{k, k, 1.0f});
}

}  // namespace

eng::Object* ShowRippleAt(const std::vector<eng::ObjectLink>& pool, eng::Vec2 at, eng::Random& random) {
    eng::Object* ripple = FirstHidden(pool);
    if (ripple != nullptr) Show(*ripple, at, random);
    return ripple;
}

// The point is drawn only when a ripple is free, so a full pool leaves the random
// sequence as it is.
eng::Object* ScatterRipple(const std::vector<eng::ObjectLink>& pool, eng::Vec2 view, eng::Random& random) {
    eng::Object* ripple = FirstHidden(pool);
    if (ripple == nullptr) return nullptr;
    float x = view.x + random.Range(-2.21f, 2.2f);
    float y = view.y + random.Range(-4.5f, 4.5f);
    Show(*ripple, {x, y}, random);
    return ripple;
}

}  // namespace game
