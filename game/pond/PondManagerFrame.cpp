// The pond controller's frame: taps and their tag table, the frog, the panel
// slides and the eating sound.
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/pond/panels/ClickOnTadpole.h"
#include "game/pond/panels/PageManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/progress/Keys.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

namespace {
// Moves an object's 2D position a blend factor of the way to a goal; returns the
// new y. Positions are in its parent's frame: the panels stand at the top of the
// scene, the drop-down menu in a holder kept at the view's corner.
float BlendTo(eng::Object& o, Vec2 goal, float t) {
    // Each call covers a share of the distance that remains, so the movement slows near the goal
    // and may not land on it exactly. That is why the slides below finish on a tolerance instead
    // of an equality test. The z value is carried through unchanged.
    Vec3 p = o.localPosition();
    Vec2 next = eng::Lerp(p.xy(), goal, t);
    o.SetLocalPosition(Vec3{next.x, next.y, p.z});
    return next.y;
}
}  // namespace

// The tag table: the first row whose tag the tapped object carries acts.
const PondManager::TapRow PondManager::kTapTable[] = {
    {tags::CharacterMenu, &PondManager::TapCharacterMenu},
    {tags::CharacterMenuBack, &PondManager::TapCharacterMenuBack},
    {tags::MenuDown, &PondManager::TapMenuDown},
    {tags::MenuUp, &PondManager::TapMenuUp},
    {tags::CreditDown, &PondManager::TapCreditDown},
    {tags::CreditUp, &PondManager::TapCreditUp},
    {tags::Store, &PondManager::TapStore},
    {tags::CloseStore, &PondManager::TapCloseStore},
    {tags::ChoosePlace, &PondManager::TapChoosePlace},
    {tags::CloseNumPad, &PondManager::TapCloseNumPad},
    {tags::Character, &PondManager::TapCharacter},
    {tags::FeedButton, &PondManager::TapFeedButton},
    {tags::FeedSpace, &PondManager::TapFeedSpace},
    {tags::BuyTurtle, &PondManager::PurchaseRequest},
    {tags::Buy, &PondManager::TapBuy},
    {tags::NoBuy, &PondManager::TapNoBuy},
    {tags::Basic, &PondManager::TapBasic},
    {tags::Premium, &PondManager::TapPremium},
};

// Taps are handled before the slides, so a flag set by a tap moves its panel in the same frame.
// ServeFrogRequest comes before SlideFrog because it places the frog at the bottom, where the rise
// starts.
void PondManager::Step() {
    float dt = this->dt();
    if (input().tap()) HandleTap();
    GiveTadpoleTapsBack();
    ServeFrogRequest();
    SlideFrog(dt);
    SlidePanels(dt);
    StepFeedButtonAndBar(dt);
    StepFeedingClock();
    if (input().back()) BackKey();
    // DropFood sets allowPlay, and both flags are cleared on playing, so one drop gives at most
    // one eating sound. The hungry clip uses the same source; while that is busy the flags stay
    // set and the sound waits.
    if (ate && au && !au->isPlaying() && allowPlay) {
        au->clip = eatingClip;
        au->volume = 0.3f;
        au->Play();
        ate = false;
        allowPlay = false;
    }
}

// ------------------------------------------------------------------ taps

void PondManager::HandleTap() {
    // While a comment is on screen a tap only pages the comments.
    if (commentText && commentText->object().activeInHierarchy()) {
        // With the six lines set by CompleteFeed, taps on pages 0 to 4 advance and the tap on page
        // 5 sends the frog away.
        if (commentPg == int32_t(comments.size()) - 1) {
            moveDownFrog = true;
            Show(commentBox, false);
            commentText->object().SetActive(false);
        } else {
            ++commentPg;
            if (commentPg >= 0 && commentPg < int32_t(comments.size())) commentText->text = comments[size_t(commentPg)];
        }
        return;
    }
    Vec2 point = world().ScreenToWorld(input().pointer());
    // The marker is left out while the feeding area is active. The routine holds its own copy of
    // the point, since it places the marker 0.1 s later.
    if (!(feedSpace && feedSpace->activeSelf())) StartRoutine(DelayHitBox(point));
    eng::Collider* hit = world().PointTest(point);
    if (hit == nullptr) return;
    // Handlers receive only the tapped object, so the point is kept here for TapFeedSpace, which
    // drops the food there.
    tapPoint_ = point;
    eng::Object& tapped = hit->object();
    for (const TapRow& row : kTapTable) {
        if (tapped.tag != row.tag) continue;
        (this->*row.act)(tapped);
        // One tap runs one handler at most, and the tapped object is not read again after a
        // handler that may have removed or changed it.
        break;
    }
}

// A character menu or credit panel that is still sliding out counts as open, because SlidePanels
// deactivates it only on arrival. The keypad and the feeding area are not counted here.
bool PondManager::NoPanelOpen() const {
    auto open = [](const eng::ObjectLink& o) { return o && o->activeSelf(); };
    return !open(characterMenu) && !open(storee) && !open(choosePlace) && !open(credit);
}

void PondManager::CloseInfoPanel() {
    if (!clickOnTad) return;
    clickOnTad->infoIn = true;
    clickOnTad->infoOut = false;
    Show(clickOnTad->tadpoleSelected, false);
}

void PondManager::TadpoleTaps(bool on) {
    for (auto& c : boxOfClones)
        if (c) c->enabled = on;
}

void PondManager::BuyButtons(bool on) {
    for (auto& c : boxOfProduct)
        if (c) c->enabled = on;
}

// Characters from index 21 up appear only once the menu has arrived in SlidePanels, and are hidden
// again as soon as it starts to close.
void PondManager::UpperCharacters(bool shown) {
    for (size_t k = 21; k < characters.size(); ++k) ShowObjectOf(characters[k], shown);
    Show(selectBox, shown);
}

// This only requests the slide; SlidePanels moves the menu and deactivates it at the top. The down
// flag must be cleared too, because SlidePanels tests both flags separately and would pull the
// menu both ways.
void PondManager::StartClosingCharacterMenu() {
    if (pgMan) pgMan->pageNum = 1;
    characterMenuUp = true;
    Shared(world()).characterMenuDown = false;
}

void PondManager::BackToOrigin(bool on) {
    if (swipeMan) swipeMan->backToOri = on;
}

// Callers check NoPanelOpen first. With shop false the store is hidden, and TapChoosePlace then
// shows its own panel.
void PondManager::OpenPanel(bool shop) {
    CloseInfoPanel();
    disableClickOnTad = true;
    menuDown = false;
    menuUp = true;
    StartClosingCharacterMenu();
    BackToOrigin(true);
    UpperCharacters(false);
    Show(storee, shop);
}

void PondManager::TapCharacterMenu(eng::Object&) {
    // The character menu itself is not tested, so a tap while it is still sliding out turns it
    // round.
    auto open = [](const eng::ObjectLink& o) { return o && o->activeSelf(); };
    if (open(storee) || open(choosePlace) || open(credit)) return;
    CloseInfoPanel();
    disableClickOnTad = true;
    Shared(world()).characterMenuDown = true;
    characterMenuUp = false;
    Show(characterMenu, true);
    BackToOrigin(true);
    menuDown = false;
    menuUp = true;
}

void PondManager::TapCharacterMenuBack(eng::Object&) { CloseCharacterMenu(); }

void PondManager::TapMenuDown(eng::Object&) {
    Show(menuIcon, true);
    menuDown = true;
    menuUp = false;
}

void PondManager::TapMenuUp(eng::Object&) {
    menuDown = false;
    menuUp = true;
}

void PondManager::TapCreditDown(eng::Object&) {
    if (!NoPanelOpen()) return;
    creditDown = true;
    creditUp = false;
    menuDown = false;
    menuUp = true;
    Show(credit, true);
}

void PondManager::TapCreditUp(eng::Object&) {
    creditDown = false;
    creditUp = true;
}

void PondManager::TapStore(eng::Object&) {
    if (!NoPanelOpen()) return;
    OpenPanel(true);
    RestorePriceColours();
    storeBuyCode = 0;
    TadpoleTaps(false);
}

// Closes whichever of the two panels is open, as both hold the tadpole taps off in the same way.
void PondManager::TapCloseStore(eng::Object&) {
    Show(storee, false);
    Show(choosePlace, false);
    BackToOrigin(false);
    TadpoleTaps(true);
    disableClickOnTad = false;
}

void PondManager::TapChoosePlace(eng::Object&) {
    if (!NoPanelOpen()) return;
    OpenPanel(false);
    Show(choosePlace, true);
    TadpoleTaps(false);
}

void PondManager::TapCloseNumPad(eng::Object&) {
    // The keypad on screen is the clone; the template itself is never shown.
    RemoveNumPad();
    TadpoleTaps(true);
    disableClickOnTad = false;
}

void PondManager::TapCharacter(eng::Object& tapped) {
    if (auto* entry = tapped.Get<CharacterIndex>()) store().SetInt(keys::Index, entry->index);
    if (selectBox) selectBox->SetPosition(tapped.position());
}

void PondManager::TapFeedButton(eng::Object& tapped) {
    if (NoPanelOpen()) Pay(tapped);
}

void PondManager::TapFeedSpace(eng::Object&) { DropFood(tapPoint_); }

void PondManager::RemoveNumPad() {
    // Clearing keypadShown_ along with the link marks this as a deliberate removal. Otherwise
    // GiveTadpoleTapsBack would take the empty link for a keypad that removed itself and record
    // the taps as owed.
    if (np) world().Remove(*np);
    np.reset();
    keypadShown_ = false;
}

// A keypad that removed itself leaves its link empty: the taps it turned off
// are owed, like those of a shop closed by a purchase, and come back once no
// panel and no feeding area holds them off.
void PondManager::GiveTadpoleTapsBack() {
    if (keypadShown_ && !np) {
        keypadShown_ = false;
        tapsOwed_ = true;
    }
    // The debt survives blocked frames and is tested again on each Step until nothing holds the
    // taps off.
    if (!tapsOwed_ || np || !NoPanelOpen() || IsShown(feedSpace)) return;
    tapsOwed_ = false;
    TadpoleTaps(true);
    disableClickOnTad = false;
}

// ------------------------------------------------------------------ the frog

void PondManager::ServeFrogRequest() {
    // The request is served once and then cleared; DelayStartComment and CompleteFeed raise it.
    if (!turnOnComment) return;
    if (clickOnTad) {
        clickOnTad->infoIn = true;
        clickOnTad->infoOut = false;
    }
    if (commentFrog) {
        commentFrog->SetActive(true);
        commentFrog->SetPosition(Vec2{-1.65f, -7.0f});
    }
    // The box appears after 0.5 s and the text after 0.8 s. HandleTap starts paging only when the
    // text is active, so earlier taps still reach the tag table.
    StartRoutine(DelayComment());
    turnOnComment = false;
    moveUpFrog = true;
}

void PondManager::SlideFrog(float dt) {
    if (!commentFrog) return;
    // Down is tested first, so dismissing the comments turns round a frog that is still rising.
    if (moveDownFrog) {
        float y = BlendTo(*commentFrog, {-1.65f, -7.0f}, 3.0f * dt);
        if (y + 7.0f < 0.1f) {
            commentFrog->SetActive(false);
            moveDownFrog = false;
        }
    } else if (moveUpFrog) {
        float y = BlendTo(*commentFrog, {-1.65f, -3.46f}, 3.0f * dt);
        // The frog rises from below, so this difference is the distance left: at y = -3.5 it is
        // 0.04 and the rise ends.
        if (-3.46f - y < 0.1f) moveUpFrog = false;
    }
}

// ------------------------------------------------------------------ panel slides

void PondManager::SlidePanels(float dt) {
    // At dt = 0.02 the factor is 0.1, so a character menu at y = 13.8 heading for 2.58 moves 1.122
    // in that frame, to 12.678.
    float t = 5.0f * dt;
    if (Shared(world()).characterMenuDown && characterMenu) {
        float y = BlendTo(*characterMenu, {-0.03f, 2.58f}, t);
        if (std::abs(y - 2.58f) < 0.1f) {
            // The shared flag means that the menu is sliding down, not that it is open; once it
            // has arrived, only its active state shows that it is open.
            Shared(world()).characterMenuDown = false;
            UpperCharacters(true);
        }
    }
    if (characterMenuUp && characterMenu) {
        float y = BlendTo(*characterMenu, {-0.03f, 13.8f}, t);
        if (std::abs(y - 13.8f) < 0.2f) {
            characterMenuUp = false;
            characterMenu->SetActive(false);
        }
    }
    if (menuDown && menu) {
        float y = BlendTo(*menu, {2.04f, 3.3f}, t);
        if (std::abs(y - 3.3f) < 0.05f) {
            // The tag changes only on arrival, so a tap on the button during the slide repeats the
            // same direction.
            if (menuButton) menuButton->tag = tags::MenuUp;
            menuDown = false;
        }
    }
    if (menuUp && menu) {
        float y = BlendTo(*menu, {2.04f, 7.06f}, t);
        if (std::abs(y - 7.06f) < 0.05f) {
            if (menuButton) menuButton->tag = tags::MenuDown;
            menuUp = false;
            Show(menuIcon, false);
        }
    }
    // Up wins over down.
    if (creditUp && credit) {
        float y = BlendTo(*credit, {-0.03f, 7.8f}, t);
        if (std::abs(y - 7.8f) < 0.2f) {
            creditUp = false;
            credit->SetActive(false);
        }
    } else if (creditDown && credit) {
        float y = BlendTo(*credit, {-0.03f, -2.24f}, t);
        if (std::abs(y + 2.24f) < 0.2f) creditDown = false;
    }
}

}  // namespace game
