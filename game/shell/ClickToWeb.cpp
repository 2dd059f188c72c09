#include "game/shell/ClickToWeb.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

// The world refuses anything but http and https and never goes through a shell,
// so a scene cannot make this button run a command.
void ClickToWeb::OnTap() { world().OpenUrl(webHTML); }

void RegisterClickToWeb() { eng::Registry::Define<ClickToWeb>("ClickToWeb").Field("webHTML", &ClickToWeb::webHTML); }

}  // namespace game
