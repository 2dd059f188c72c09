#include "game/shell/RandomInfo.h"

#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

void RandomInfo::Setup() {
    // With no tips there is nothing to draw: the label keeps the text the scene gave it.
    if (infos.empty() || !textHolder) return;
    textHolder->text = infos[size_t(random().Range(0, int(infos.size()) - 1))];
}

void RegisterRandomInfo() {
    eng::Registry::Define<RandomInfo>("RandomInfo")
        .Field("infos", &RandomInfo::infos)
        .Field("textHolder", &RandomInfo::textHolder);
}

}  // namespace game
