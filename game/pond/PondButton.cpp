/*
 * Maps a button's configured text to one of three pond controller calls and makes that call on a
 * tap.
 */
#include "game/pond/PondButton.h"

#include "engine/core/Registry.h"
#include "game/pond/PondManager.h"

namespace game {

namespace {
using Call = void (PondManager::*)();
Call Find(const std::string& name) {
    if (name == "ShowNumPad") return &PondManager::ShowNumPad;
    if (name == "ExitGame") return &PondManager::ExitGame;
    if (name == "CancelExit") return &PondManager::CancelExit;
    return nullptr;
}
}  // namespace

void PondButton::Setup() {
    if (Find(call) == nullptr) Log("PondButton on " + object().Path() + ": no pond call named \"" + call + "\"");
}

// The name is looked up at each tap, so an unknown one, logged at set-up, or an empty pond link
// makes the tap do nothing.
void PondButton::OnTap() {
    Call c = Find(call);
    if (c != nullptr && pond) (pond.get()->*c)();
}

void RegisterPondButton() {
    eng::Registry::Define<PondButton>("PondButton").Field("pond", &PondButton::pond).Field("call", &PondButton::call);
}

}  // namespace game
