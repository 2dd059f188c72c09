/*
 * Runs one sliding info panel from two kinds of tap: on a pond tadpole and on a character of the
 * open menu. On each frame Step handles the pond tap, then slides the panel, then handles the menu
 * tap. The tap handlers fill in the panel and set infoOut or infoIn; Slide does the moving over
 * the following frames. fromCharacterMenu and storeIndex remember a menu pick, so that the panel
 * can go back by itself or at a later tap.
 */
#include "game/pond/panels/ClickOnTadpole.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/progress/Keys.h"

namespace game {

namespace {
// Local positions of the panel.
constexpr eng::Vec3 kShown{-2.8f, -3.816f, 10.0f};
// Differs from kShown in x alone, which is why the arrival tests look only at x.
constexpr eng::Vec3 kHidden{-7.2f, -3.816f, 10.0f};
// Start of the slide when a tadpole was selected before: 3.7 units to travel instead of 4.4.
constexpr eng::Vec3 kReopen{-6.5f, -3.816f, 10.0f};
constexpr float kSlideRate = 5.0f;
constexpr float kArrival = 0.05f;
// The bar's x scale at full experience; 3 of 4 gives 0.75 * 0.38 = 0.285.
constexpr float kFullBar = 0.38f;
constexpr float kVolume = 0.8f;
constexpr float kPitchPlain = 1.1f;
constexpr float kPitchTadpole = 1.3f;
constexpr float kPitchRefused = 1.2f;

}  // namespace

void ClickOnTadpole::Step() {
    eng::Object* tapped = world().TappedObject();
    bool tap = input().tap();
    bool tapsOff = pond && pond->disableClickOnTad;
    if (tap && pond && !tapsOff) TapOnTadpole(tapped);
    // With tadpole taps turned off, a tap still clicks, at a pitch of its own, unless a sound is
    // already playing.
    if (tap && tapsOff && au && !au->isPlaying()) PlayClick(kPitchRefused);
    Slide();
    // Comes after Slide, so a panel opened or closed here starts moving on the next frame.
    if (tap) TapInCharacterMenu(tapped);
}

void ClickOnTadpole::TapOnTadpole(eng::Object* tapped) {
    if (au) au->pitch = kPitchPlain;
    // Once a tadpole has been selected, any tap first sends the panel back; if it hit a tadpole,
    // ShowTadpole below reverses that. The link is kept, so later taps set infoIn again, and Slide
    // clears it at once when the panel is already hidden.
    if (tadpoleSelected) {
        tadpoleSelected->SetActive(false);
        infoOut = false;
        infoIn = true;
    }
    if (tapped != nullptr && !IsShown(commentBox) && tapped->tag == tags::Tadpole) ShowTadpole(*tapped);
    if (au && !au->isPlaying()) PlayClick(au->pitch);
}

void ClickOnTadpole::ShowTadpole(eng::Object& tadpole) {
    // Must come before tadpoleSelected is replaced, as the start position depends on whether there
    // was an earlier selection.
    if (infoBox) infoBox->SetLocalPosition(tadpoleSelected ? kReopen : kHidden);
    if (tadpoleSelected) tadpoleSelected->SetActive(false);
    eng::Object* look = tadpole.child(0);
    // The marker is the second child of the tadpole's first child; without a first child the link
    // is emptied.
    tadpoleSelected = look != nullptr ? eng::ObjectLink(look->child(1)) : eng::ObjectLink();
    Show(tadpoleSelected, true);
    // The menu path hides the bar and the level, so they are turned on again here.
    Show(expBar, true);
    ShowObjectOf(infoLevel, true);
    if (const Swim* swim = tadpole.Get<Swim>()) {
        if (infoName) infoName->text = swim->tadName;
        if (infoLevel) infoLevel->text = "- Level " + std::to_string(swim->level) + " -";
        if (infoHead) infoHead->picture = swim->mySprite;
        if (infoTail) infoTail->color = swim->myColor;
        if (expBar) {
            // Saved experience is outside input: a zero or negative need shows an empty bar.
            float filled = swim->maxExp > 0 ? float(swim->exp) / float(swim->maxExp) * kFullBar : 0.0f;
            eng::Vec3 scale = expBar->localScale();
            // Only x carries the fill; y and z keep their scale.
            expBar->SetLocalScale(eng::Vec3{filled, scale.y, scale.z});
        }
    }
    Show(infoBox, true);
    infoOut = true;
    // Cancels the return that TapOnTadpole may just have set.
    infoIn = false;
    if (au && !au->isPlaying()) au->pitch = kPitchTadpole;
}

// Needs a non-empty au; both callers check it first.
void ClickOnTadpole::PlayClick(float pitch) {
    au->clip = clickSound;
    au->volume = kVolume;
    au->pitch = pitch;
    au->Play();
}

// A panel resting at the shown place has both flags false, so its distance decides: 4.4 from
// hidden counts as open, while 0.03 is under kArrival and counts as closed.
bool ClickOnTadpole::Open() const {
    if (infoOut) return true;
    return !infoIn && infoBox && std::abs(infoBox->localPosition().x - kHidden.x) >= kArrival;
}

void ClickOnTadpole::Slide() {
    if (!infoBox) return;
    if (infoOut) {
        infoBox->SetLocalPosition(eng::Approach(infoBox->localPosition(), kShown, kSlideRate, dt()));
        if (std::abs(infoBox->localPosition().x - kShown.x) < kArrival) {
            infoOut = false;
            // A character shown from the menu that did not become the runner goes straight back.
            if (fromCharacterMenu && store().GetInt(keys::Index) != storeIndex) infoIn = true;
        }
    }
    // Not an else: the arrival above may set infoIn, and the way back then begins in the same
    // Step.
    if (infoIn) {
        infoBox->SetLocalPosition(eng::Approach(infoBox->localPosition(), kHidden, kSlideRate, dt()));
        if (std::abs(infoBox->localPosition().x - kHidden.x) < kArrival) infoIn = false;
    }
}

void ClickOnTadpole::TapInCharacterMenu(eng::Object* tapped) {
    if (pond && IsShown(pond->characterMenu)) {
        if (au) au->pitch = kPitchPlain;
        // A tap on nothing, on another tag or under the comment box leaves both the panel and the
        // menu as they are.
        if (tapped == nullptr || IsShown(commentBox) || tapped->tag != tags::Character) return;
        const CharacterIndex* entry = tapped->Get<CharacterIndex>();
        if (entry == nullptr) return;
        int32_t index = entry->index;
        if (tadInfo) {
            if (infoName) infoName->text = tadInfo->Name(index) + " (selected)";
            if (infoHead) infoHead->picture = tadInfo->Sprite(index);
            if (infoTail) infoTail->color = tadInfo->Color(index);
        }
        // Slide compares this with the saved keys::Index on arrival to decide whether the panel
        // stays.
        storeIndex = index;
        Show(expBar, false);
        ShowObjectOf(infoLevel, false);
        Show(infoBox, true);
        infoOut = true;
        infoIn = false;
        pond->CloseCharacterMenu();
        fromCharacterMenu = true;
    } else if (fromCharacterMenu) {
        // The first tap after the menu has gone, wherever it lands, sends the panel back; clearing
        // fromCharacterMenu makes this happen once per pick.
        infoOut = false;
        infoIn = true;
        fromCharacterMenu = false;
    }
}

void RegisterClickOnTadpole() {
    eng::Registry::Define<ClickOnTadpole>("ClickOnTadpole")
        .Field("tadpoleSelected", &ClickOnTadpole::tadpoleSelected)
        .Field("commentBox", &ClickOnTadpole::commentBox)
        .Field("infoOut", &ClickOnTadpole::infoOut)
        .Field("infoIn", &ClickOnTadpole::infoIn)
        .Field("infoBox", &ClickOnTadpole::infoBox)
        .Field("infoName", &ClickOnTadpole::infoName)
        .Field("infoLevel", &ClickOnTadpole::infoLevel)
        .Field("infoHead", &ClickOnTadpole::infoHead)
        .Field("infoTail", &ClickOnTadpole::infoTail)
        .Field("expBar", &ClickOnTadpole::expBar)
        .Field("pond", &ClickOnTadpole::pond)
        .Field("au", &ClickOnTadpole::au)
        .Field("clickSound", &ClickOnTadpole::clickSound)
        .Field("tadInfo", &ClickOnTadpole::tadInfo)
        .Field("fromCharacterMenu", &ClickOnTadpole::fromCharacterMenu)
        .Field("storeIndex", &ClickOnTadpole::storeIndex);
}

}  // namespace game
