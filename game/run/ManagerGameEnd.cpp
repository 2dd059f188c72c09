// The end of a run: the revive offer, the rate prompt, the end or caught window,
// the revive itself with its invincibility, and the star bought with a video.
#include <cmath>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/Invincible.h"
#include "game/shell/PriceColours.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

void ManagerGame::GameOver() {
    eng::Store& saved = store();
    // 1.
    ShowObjectOf(goalText, false);

    // 2. A revive is offered in an open hunt, or when lost near the planned star.
    int32_t toStar = starPos - score;
    bool huntOpen = spotted && !cancelRevive && !caught;
    bool starWindow = toStar >= -2 && toStar <= 9 && !cancelRevive && !caughtStar;
    if (huntOpen || starWindow) {
        Shared(world()).die = false;
        ShowObjectOf(plane, true);
        reviveOrNot = true;
        return;
    }

    // 3. The rate prompt, once in a player's life.
    if (saved.GetInt(keys::RateUs) < 100 && score >= 6 && saved.GetInt(keys::CollectedJapanTadpole) >= 3) {
        saved.SetInt(keys::RateUs, 100);
        Shared(world()).die = false;
        ShowObjectOf(plane, true);
        Show(rateUs, true);
        return;
    }

    // 4. The end.
    Shared(world()).die = false;
    mainSpeed = 0.0f;
    pivotRotateSpeed = 0.0f;
    Vec3 view = object().position();
    if (window) {
        window->SetActive(true);
        window->SetPosition(Vec3{view.x, view.y + 19.0f, window->position().z});
    }
    windowPos = {view.x, view.y - 1.5f};
    if (window.get() == endGameScene.get()) {
        if (homeButton) {
            homeButton->SetPosition(Vec3{0.0f, view.y - 9.0f, homeButton->position().z});
            homeButton->SetActive(true);
        }
        Show(reviveScene, false);
        Show(normalReviveScene, false);
        Show(reviveButton, false);
    }
    // A run with a revive never sets a new best.
    if (saved.GetInt(keys::Highest) < score && !revived) {
        saved.SetInt(keys::Highest, score);
        for (auto* label : {&textScore, &textBest, &wordBest})
            if (*label) (*label)->color = lightYellow;
        Show(crown, true);
        Shared(world()).setUpHighscore = true;
    }
    AddToKey(saved, keys::CoinCount, coinCount);
    if (textHyperJump) textHyperJump->text = std::to_string(hyperJumpCount);
    if (textCoin) textCoin->text = std::to_string(coinCount);
    if (textScore) textScore->text = std::to_string(score);
    if (textBest) textBest->text = std::to_string(saved.GetInt(keys::Highest));
    // Says why a revived run's score, however high, left the best as it was.
    if (eng::Object* note = endGameScene ? endGameScene->Find("ReviveNote") : nullptr) note->SetActive(revived);
    Show(dailyMissionManager, true);
    goDown = 1;
    // The free tadpole was placed but not caught: the next run hunts again.
    if (!caught && reached) saved.SetInt(keys::SpottedTad, 100);
    if (random().Range(0, 7) == 0) Show(watchForStarBox, true);
}

void ManagerGame::FadeInRevivePrompt() {
    if (!plane) return;
    plane->color = eng::Approach(plane->color, eng::Color{0, 0, 0, 0.6f}, 2.0f, dt());
    if (plane->color.a <= 0.55f) return;
    plane->color = {0, 0, 0, 0.6f};
    eng::Store& saved = store();
    if (spotted) {
        // The hunt prompt tells how far the free tadpole is, and shows its kind when near.
        Show(reviveScene, true);
        // "Distance" is a saved value: the gap is taken wide so that no value overflows.
        int64_t d = int64_t(distance) - score;
        int64_t away = d < 0 ? -d : d;
        if (d <= 9) {
            if (reviveText) reviveText->text = "  " + std::to_string(away);
            const TadpoleInfo* cat = tadInfo.get();
            if (reviveImg && cat) {
                reviveImg->picture = cat->Sprite(spottedIndex);
                reviveImg->color = {1, 1, 1, 1};
            }
            if (reviveTail && cat) reviveTail->color = cat->Color(spottedIndex);
            if (spottedIndex == 24) {
                ShowObjectOf(reviveTail, false);
                ShowObjectOf(reviveTailShadow, false);
            }
            Show(questionMarkToDisable, false);
        } else if (reviveText) {
            reviveText->text = std::to_string(away);
        }
        // "1 jump", "2 jumps": the caption under the number follows it.
        if (eng::Object* caption = reviveScene ? reviveScene->Find("Caption") : nullptr)
            if (auto* label = caption->Get<eng::TextLabel>())
                label->text = away == 1 ? "jump to the\nlost tadpole" : "jumps to the\nlost tadpole";
    } else {
        Show(normalReviveScene, true);
        if (reviveButton) reviveButton->SetLocalPosition(Vec3{0.0f, 1.88f, 16.7f});
    }
    Show(reviveButton, true);
    int32_t price = RevivePrice();
    if (reviveCoin) {
        reviveCoin->text = price == 0 ? "Free" : std::to_string(price) + " coins";
        if (saved.GetInt(keys::CoinCount) < price) reviveCoin->color = kPriceRedOnLight;
    }
    reviveOrNot = false;
}

void ManagerGame::Revive() {
    // 1.
    Show(reviveScene, false);
    Show(reviveButton, false);
    Show(normalReviveScene, false);
    // 2.
    if (rocket) rocket->SetParent(nullptr);
    ShowObjectOf(mainTadTrail, false);
    // 3. Back onto the followed planet, or the next one up.
    if (rocket) {
        Vec3 view = object().position();
        eng::Object* look = planetToLookAt.get();
        eng::Object* lookParent = look != nullptr ? look->parent() : nullptr;
        bool nearAndPlain = look != nullptr && view.y - look->position().y < 6.3f &&
                            (lookParent == nullptr || (lookParent->tag != tags::ManyRing && lookParent->tag != tags::RandomPos));
        eng::Object* onto = nearAndPlain ? look : thirdTopPlanet.get();
        if (onto != nullptr) {
            Vec3 p = onto->position();
            rocket->SetPosition(Vec3{p.x, p.y + 0.3f, rocket->position().z});
        }
    }
    // 4-10.
    StartRoutine(DelayEnableTrail());
    mainSpeed = BaseSpeed();
    pivotRotateSpeed = BaseSpeed();
    revived = true;
    StartRoutine(CountDown());
    disableClick = true;
    if (inviScript) {
        inviScript->enabled = true;
        inviScript->startInvi = true;
    }
    if (scoreText) scoreText->color = darkRed;
    if (textScore) textScore->color = darkRed;
    if (!invincible) StartRoutine(DisableInvicible());
    StartRoutine(DelayPassedTop());
    invincible = true;
    checkWithNum = 0;
}

void ManagerGame::FreeStar() {
    AddToKey(store(), keys::PurpleStar, 1);
    if (starText) starText->text = StarText();
    Show(gotTheStarBox, true);
    Show(watchForStarBox, false);
}

eng::Routine ManagerGame::CountDown() {
    co_await eng::Wait(0.1);
    ShowObjectOf(plane, false);
    disableClick = false;
}

eng::Routine ManagerGame::DelayEnableTrail() {
    co_await eng::Wait(0.2);
    ShowObjectOf(mainTadTrail, true);
}

eng::Routine ManagerGame::DisableInvicible() {
    co_await eng::Wait(12.0);
    if (inviScript) inviScript->enabled = false;
    if (mainTadImg) mainTadImg->color = {1, 1, 1, 1};
    if (mainTadTrail) mainTadTrail->endColor = mainTadTrailColor;
    invincible = false;
}

eng::Routine ManagerGame::DelayPassedTop() {
    co_await eng::Wait(0.1);
    passedTop = true;
    co_await eng::Wait(0.8);
    // It landed nowhere: put it on the followed orbit object.
    if (rocket && rocket->parent() == nullptr && planetToLookAt) rocket->SetPosition(planetToLookAt->position());
}

eng::Routine ManagerGame::InfiniteRevive() {
    co_await eng::Wait(0.5);
    infiniteReviveRoutine = 0;
    Revive();
}

}  // namespace game
