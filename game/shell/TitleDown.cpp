#include "game/shell/TitleDown.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace game {

// 0.1 units per second along the title's own up axis.
void TitleDown::Step() { object().TranslateSelf({0.0f, 0.1f * dt()}); }

void RegisterTitleDown() { eng::Registry::Define<TitleDown>("TitleDown"); }

}  // namespace game
