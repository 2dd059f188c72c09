// The pond controller's back key, the operations scene buttons and other
// behaviours call, and its short timed routines.
#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/ClickOnTadpole.h"
#include "game/pond/panels/PageManager.h"
#include "game/shell/BriefEnable.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

// ------------------------------------------------------------------ back key and buttons

// The topmost thing goes first: a shown leave-game box is closed as its "Stay"
// closes it, and an open tadpole info panel slides back; only then does the
// key ask whether to leave, closing what else is open.
void PondManager::BackKey() {
    if (IsShown(exitGameCanvas)) {
        CancelExit();
        return;
    }
    if (clickOnTad && clickOnTad->Open()) {
        CloseInfoPanel();
        return;
    }
    Show(exitGameCanvas, true);
    Show(exitGameBg, true);
    RemoveNumPad();
    Show(storee, false);
    Show(choosePlace, false);
    StartClosingCharacterMenu();
    BackToOrigin(true);
    UpperCharacters(false);
    TadpoleTaps(true);
    disableClickOnTad = false;
}

void PondManager::ShowNumPad() {
    if ((commentText && commentText->object().activeInHierarchy()) || IsShown(feedSpace) || IsShown(characterMenu) ||
        IsShown(storee) || IsShown(choosePlace) || IsShown(credit))
        return;
    if (!np && numpad) {
        np = eng::ObjectLink(&world().Instantiate(*numpad.blueprint, Vec3{-0.01f, -4.06f, 0.0f}));
        np->SetActive(true);
    }
    keypadShown_ = bool(np);
    CloseInfoPanel();
    disableClickOnTad = true;
    menuDown = false;
    menuUp = true;
    TadpoleTaps(false);
}

void PondManager::CloseCharacterMenu() {
    disableClickOnTad = false;
    StartClosingCharacterMenu();
    BackToOrigin(false);
    UpperCharacters(false);
}

void PondManager::ExitGame() {
    // Everything written so far is made durable before the program ends.
    store().Commit();
    world().Quit();
}

void PondManager::CancelExit() {
    Show(exitGameCanvas, false);
    Show(exitGameBg, false);
    BackToOrigin(false);
}

// ------------------------------------------------------------------ timed routines

eng::Routine PondManager::DelayHitBox(Vec2 posss) {
    co_await eng::Wait(0.1);
    if (!touchHitBox) co_return;
    eng::Object& marker = touchHitBox->object();
    marker.SetPosition(posss);
    marker.SetActive(true);
    touchHitBox->briefEnable = true;
}

eng::Routine PondManager::DelayComment() {
    co_await eng::Wait(0.5);
    Show(commentBox, true);
    co_await eng::Wait(0.3);
    ShowObjectOf(commentText, true);
}

eng::Routine PondManager::DelayStartComment() {
    co_await eng::Wait(8.0);
    turnOnComment = true;
}

eng::Routine PondManager::DelayPlayToChangeArea() {
    co_await eng::Wait(8.0);
    if (playButtonObj) playButtonObj->tag = tags::ChoosePlace;
}

eng::Routine PondManager::DelayUnlockBox() {
    co_await eng::Wait(0.3);
    Show(unlocked, true);
}

eng::Routine PondManager::DisableSplashScreen() {
    co_await eng::Wait(10.0);
    Show(splashScreenObj, false);
}

}  // namespace game
