/*
 * Moves the character list between two heights, one for each page. A tap on a page button only
 * sets pageNum; each later Step lights the matching button and brings characterParent closer to
 * that page's height.
 */
#include "game/pond/panels/PageManager.h"

#include "engine/core/Components.h"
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
    // Any other value means no page is chosen yet, so nothing is lit or moved until a page button
    // is tapped.
    if (pageNum != 1 && pageNum != 2) return;
    LightShownPage();
    if (!characterParent) return;
    eng::Vec3 at = characterParent->localPosition();
    // The goal keeps the present x, so the list moves only in y.
    eng::Vec2 goal{at.x, pageNum == 1 ? pageOneY : pageTwoY};
    eng::Vec2 next = eng::Approach(at.xy(), goal, 3.0f, dt());
    characterParent->SetLocalPosition(eng::Vec3{next.x, next.y, 0.0f});
}

// An empty button link or a button without a sprite is skipped.
void PageManager::LightShownPage() {
    auto light = [](const eng::ObjectLink& button, bool lit) {
        if (eng::Sprite* face = button ? button->Get<eng::Sprite>() : nullptr)
            face->picture = lit ? "button_round" : "button_round_alt";
    };
    light(pageOneButton, pageNum == 1);
    light(pageTwoButton, pageNum == 2);
}

void RegisterPageManager() {
    eng::Registry::Define<PageManager>("PageManager")
        .Field("pageNum", &PageManager::pageNum)
        .Field("pageOneY", &PageManager::pageOneY)
        .Field("pageTwoY", &PageManager::pageTwoY)
        .Field("characterParent", &PageManager::characterParent)
        .Field("pageOneButton", &PageManager::pageOneButton)
        .Field("pageTwoButton", &PageManager::pageTwoButton);
}

}  // namespace game
