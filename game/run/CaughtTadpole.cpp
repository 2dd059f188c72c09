/*
 * Saves one catch when its button is tapped, then asks for the pond scene. The tap counts the
 * tadpole, stores its kind for the pond, sets the length of the next hunt, and advances the
 * tutorial and the scripted hunts. The results travel through the saved store, where the next
 * run's set-up reads them.
 */
#include "game/run/CaughtTadpole.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"

namespace game {

void StoreCaughtKind(eng::World& world, int32_t kind) {
    const TadpoleInfo* catalogue = TadpoleInfo::Find(world);
    // With no catalogue in the world, the check falls back on the fixed number of kinds.
    if (CatchableKind(kind, catalogue != nullptr ? catalogue->size() : kCatalogueKinds)) {
        world.store().SetInt(keys::CaughtIndex, kind);
        return;
    }
    world.log().Write("kind " + std::to_string(kind) + " cannot be caught; nothing is taken home");
    world.store().SetInt(keys::CaughtIndex, -1);
}

void CaughtTadpole::OnTap() {
    eng::Store& saved = store();
    // 1.
    int32_t count = AddToKey(saved, keys::TadpoleCount, 1);
    StoreCaughtKind(world(), index);

    // 2. The next hunt's distance: 5 more each time up to 45, then drawn at random.
    if (saved.GetInt(keys::RandomDistance) == 0) {
        // From 35 the sum is 40 and growth goes on; from 40 it is 45, which ends it, so drawing
        // starts with the catch after.
        if (AddToKey(saved, keys::Distance, 5) > 40) saved.SetInt(keys::RandomDistance, 1);
    } else if (count >= 31) {
        // The count already includes this catch; below 9 no branch applies and Distance stays as
        // it is.
        saved.SetInt(keys::Distance, random().Range(40, 74));
    } else if (count >= 19) {
        saved.SetInt(keys::Distance, random().Range(30, 59));
    } else if (count >= 16) {
        saved.SetInt(keys::Distance, random().Range(40, 74));
    } else if (count >= 9) {
        saved.SetInt(keys::Distance, random().Range(30, 59));
    }

    // 3. The tutorial moves on.
    int32_t mission = saved.GetInt(keys::Mission);
    if (mission == 2) saved.SetInt(keys::Mission, 3);
    if (mission == 7) saved.SetInt(keys::Mission, 8);

    // 4. The scripted hunts: 1 -> 2 -> 3 -> 4 -> 100.
    int32_t chain = saved.GetInt(keys::CollectedJapanTadpole);
    // 100 is the end state: 4 gives 100, and 100 gives 100 again.
    saved.SetInt(keys::CollectedJapanTadpole, chain <= 3 ? chain + 1 : 100);

    // 5.
    world().RequestScene(1);
    // One take-home per catch, even if the pond cannot be loaded and the window stays.
    enabled = false;
}

void RegisterCaughtTadpole() {
    eng::Registry::Define<CaughtTadpole>("CaughtTadpole").Field("index", &CaughtTadpole::index);
}

}  // namespace game
