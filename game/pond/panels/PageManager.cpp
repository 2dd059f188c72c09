#include "game/pond/panels/PageManager.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/Tags.h"

namespace game {

void PageManager::Step() {
    if (eng::Object* tapped = world().TappedObject()) {
        if (tapped->tag == tags::PageOne) {
            pageNum = 1;
        } else if (tapped->tag == tags::PageTwo) {
            pageNum = 2;
        }
    }
    if ((pageNum != 1 && pageNum != 2) || !characterParent) return;
    eng::Vec3 at = characterParent->localPosition();
    eng::Vec2 goal{at.x, pageNum == 1 ? pageOneY : pageTwoY};
    eng::Vec2 next = eng::Approach(at.xy(), goal, 3.0f, dt());
    characterParent->SetLocalPosition(eng::Vec3{next.x, next.y, 0.0f});
}

void RegisterPageManager() {
    eng::Registry::Define<PageManager>("PageManager")
        .Field("pageNum", &PageManager::pageNum)
        .Field("pageOneY", &PageManager::pageOneY)
        .Field("pageTwoY", &PageManager::pageTwoY)
        .Field("characterParent", &PageManager::characterParent);
}

}  // namespace game
