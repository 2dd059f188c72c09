// Feeding and growth: the hunger interval, the feeding clock and its countdown,
// paying, the food drops, and the end of a feed with its level-ups.
#include <algorithm>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Printable.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/pond/panels/Follow.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/progress/Countdown.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/progress/TimeStamp.h"
#include "game/shell/PriceColours.h"

namespace game {

using eng::Vec3;

void PondManager::ComputeHungerInterval() {
    int32_t feeds = store().GetInt(keys::NumberOfFeed);
    // Below six feeds every base (600 s, 1800 s, 3600 s) is an hour or less, so
    // the one-hour floor decides the interval.
    float base = feeds >= 6 ? 3600.0f + 1200.0f * float(numOfTadpoles) : 3600.0f;
    base -= 900.0f * float(Shared(world()).turtleNum);
    hungerEnds = std::max(base, 3600.0f);
}

void PondManager::StartFeedingClock() {
    // An unreadable stamp (a damaged save) restarts the interval from now.
    std::string unreadable = ReadStamp(store(), keys::StartTime, world().clock().Now(), storeTime);
    if (!unreadable.empty()) Log("StartTime " + eng::Quoted(unreadable) + " is not a time stamp; the feeding clock counts from now");
    MeasureSinceStoreTime();
}

void PondManager::MeasureSinceStoreTime() {
    // A stored time after now (the clock was set back) wraps to a huge value, so
    // feeding is due at once.
    diff = world().clock().Now() - storeTime;
    totalSec = float(diff / eng::Clock::kTicksPerSecond);
}

void PondManager::StepFeedingClock() {
    bool due = hungerEnds <= totalSec || store().GetInt(keys::Mission) == 4;
    if (due) {
        if (!hungry) AnnounceFeeding();
        return;
    }
    MeasureSinceStoreTime();
    secLeft = hungerEnds - totalSec;
    // The label reads whole seconds: it is written when they change.
    int32_t whole = int32_t(std::max(secLeft, 0.0f));
    if (timerText && whole != countdownShown_) {
        countdownShown_ = whole;
        timerText->text = CountdownText(secLeft);
    }
}

void PondManager::AnnounceFeeding() {
    int32_t n = numOfTadpoles;
    if (au) {
        au->clip = hungryClip;
        au->volume = 0.3f;
        au->PlayDelayed(6.0);
    }
    if (timerText) timerText->text.assign(1, ' ');  // one space
    countdownShown_ = -1;
    if (feedingText) feedingText->text = "Feeding Time!";
    Show(feedButton, true);
    Show(feedGreenBar, true);
    payAmountInt = 5 * n;
    if (feedAmount) feedAmount->text = std::to_string(payAmountInt);
    if (payAmount) payAmount->text = std::to_string(5 * payAmountInt);
    Show(coralImg, false);
    Show(coinImg, true);
    if (feedBar) feedBar->SetLocalScale(Vec3{0.0f, 1.5f, 1.0f});
    Show(feedTextToEnable, true);
    hungry = true;
    if (store().GetInt(keys::CollectedCoin) == 0) {
        size_t boxes = std::min(commentBoxes.size(), size_t(std::max(n, 0)));
        for (size_t i = 0; i < boxes && i < activeClones.size(); ++i) {
            if (!commentBoxes[i]) continue;
            commentBoxes[i]->owner = activeClones[i];
            commentBoxes[i]->object().SetActive(true);
        }
        store().SetInt(keys::CoinCollectAmount, 50 * n);
        TadpoleTaps(false);
    }
}

void PondManager::StepFeedButtonAndBar(float dt) {
    if (feedButtonShrink && feedButton)
        feedButton->SetLocalScale(eng::Approach(feedButton->localScale(), Vec3{0.1f, 0.1f, 1.0f}, 5.0f, dt));
    if (toScaleX != -1.0f && feedBar) {
        Vec3 s = feedBar->localScale();
        s.x = eng::Approach(s.x, toScaleX, 5.0f, dt);
        feedBar->SetLocalScale(s);
    }
}

void PondManager::Pay(eng::Object& button) {
    eng::Store& saved = store();
    if (saved.GetInt(keys::CoinCount) < payAmountInt) {
        if (coinText) coinText->color = kPriceRedOnDark;
        return;
    }
    RemoveNumPad();
    int32_t coins = AddToKey(saved, keys::CoinCount, -int64_t(payAmountInt));
    if (coinText) coinText->text = std::to_string(coins);
    button.SetActive(false);
    Show(feedBrownBar, true);
    Show(feedYellowBar, true);
    Show(feedText, false);
    Show(feedSpace, true);
    disableClickOnTad = true;
    CloseInfoPanel();
    if (feedAmount)
        feedAmount->text = std::to_string(Shared(world()).feedAmountInt) + "/" + std::to_string(25 * numOfTadpoles);
    Show(coralImg, true);
    Show(coinImg, false);
}

void PondManager::DropFood(eng::Vec2 point) {
    auto hidden = [](const eng::ObjectLink& o) { return o && !o->activeSelf(); };
    if (!canTapToFeed || !(hidden(coralParticles) || hidden(coralParticles2))) return;
    allowPlay = true;
    if (spreadAudio) spreadAudio->Play();
    Show(storee, false);
    Show(choosePlace, false);
    disableClickOnTad = false;
    StartClosingCharacterMenu();
    UpperCharacters(false);
    canTapToFeed = false;

    amountToFeed = 25 * numOfTadpoles;
    int32_t& feedAmountInt = Shared(world()).feedAmountInt;
    feedAmountInt = SaturatingAdd(feedAmountInt, amountToFeed / 5);
    if (feedAmount) feedAmount->text = std::to_string(feedAmountInt) + "/" + std::to_string(amountToFeed);

    eng::ObjectLink effect = hidden(coralParticles) ? coralParticles : coralParticles2;
    effect->SetActive(true);
    StartRoutine(DisableCoral(effect));
    effect->SetPosition(point);

    for (size_t i = 0; i < tadpoleClones.size() && i < SriptOfClones.size(); ++i) {
        if (!tadpoleClones[i] || !tadpoleClones[i]->activeInHierarchy() || !SriptOfClones[i]) continue;
        SriptOfClones[i]->fed = true;
        SriptOfClones[i]->foodPos = point;
    }
    toScaleX = amountToFeed > 0 ? float(feedAmountInt) / float(amountToFeed) : 1.0f;

    if (feedAmountInt >= amountToFeed) CompleteFeed();
}

// The whole saved outcome of a feed is written here, at the completing drop:
// the counters, every tadpole's experience and level codes and the new
// "StartTime". Only the show waits for AfterFeed (the button shrinking away,
// the clock label, the swell of those that grew). So whatever the player does
// in those 1.2 s (the play button, the leave box, the window closed) the feed
// keeps its growth and its clock restart, and since the store commits at the
// end of the frame a killed game keeps them too. The other way, finishing the
// writes when the scene unloads or the game quits, would need every way out
// to pass through a hook; a killed or crashed game passes through none.
void PondManager::CompleteFeed() {
    eng::Store& saved = store();
    BackToOrigin(false);
    StartRoutine(AfterFeed());
    if (saved.GetInt(keys::Mission) == 4) {
        saved.SetInt(keys::Mission, 5);
        turnOnComment = true;
        comments.clear();
        commentPg = 0;
        for (const char* line : {"Yummy :)", "I feel so energised now!", "Now, let's go catch purple stars",
                                 "These stars are scattered all over Mirefen...",
                                 "And when you have 5 stars, you can go for another tadpole hunt!",
                                 "Hit that play button and follow me!"})
            comments.emplace_back(line);
        saved.SetInt(keys::Mission, 6);
        ShowFirstComment();
    }
    Shared(world()).feedAmountInt = 0;
    disableClickOnTad = false;
    saved.SetInt(keys::CollectedCoin, 0);
    saved.SetInt(keys::FirstFeed, 2);
    TadpoleTaps(true);
    AddToKey(saved, keys::NumberOfFeed, 1);

    // The clock restarts now; the label follows when AfterFeed clears hungry.
    storeTime = world().clock().Now();
    saved.SetText(keys::StartTime, FormatTicks(storeTime));
    GrowFromFeed();
}

void PondManager::GrowFromFeed() {
    grownInFeed_.clear();
    for (size_t i = 0; i < SriptOfClones.size(); ++i) {
        Swim* swim = SriptOfClones[i].get();
        if (swim == nullptr || !swim->object().activeInHierarchy()) continue;
        ++swim->exp;
        WriteFeedGain(swim->whereToPut, swim->exp, swim->maxExp, swim->level);
        if (swim->exp < swim->maxExp) continue;
        // Levels above 18 are not stored, so the tadpole stays at 18 here as well.
        swim->level = std::min(swim->level + 1, 18);
        swim->exp = 0;
        swim->maxExp = std::min(swim->level + 1, 8);
        grownInFeed_.push_back(i);
    }
}

eng::Routine PondManager::DisableCoral(eng::ObjectLink corall) {
    co_await eng::Wait(2.0);
    canTapToFeed = true;
    co_await eng::Wait(1.0);
    Show(corall, false);
}

eng::Routine PondManager::AfterFeed() {
    Show(feedTextToEnable, false);
    co_await eng::Wait(0.7);
    feedButtonShrink = true;
    co_await eng::Wait(0.5);

    feedButtonShrink = false;
    if (feedButton) feedButton->SetLocalScale(Vec3{0.97f, 0.917f, 0.97f});
    toScaleX = -1.0f;
    Show(feedSpace, false);
    Show(feedButton, false);
    if (feedingText) feedingText->text = "Next feeding in";

    MeasureSinceStoreTime();
    hungry = false;

    for (size_t i : grownInFeed_) {
        Swim* swim = i < SriptOfClones.size() ? SriptOfClones[i].get() : nullptr;
        if (swim != nullptr) ShowLevelUp(*swim, i);
    }
    grownInFeed_.clear();
}

// The look of a level-up, the level already raised: the swell and settle, the
// sparkle, the legs from level 5, the walk without a trail from level 8.
void PondManager::ShowLevelUp(Swim& swim, size_t i) {
    int32_t level = swim.level;
    swim.grow = 1;
    swim.growSize = level < 8 ? 0.02f * float(level) + 0.17f : 0.37f;
    swim.growSize2 = level < 8 ? 0.02f * float(level) + 0.12f : 0.32f;
    if (swim.shineAnim) {
        swim.shineAnim->SetActive(true);
        swim.StartRoutine(swim.StopEffect());
    }
    if (level >= 5 && swim.leg1 && !swim.leg1->object().activeSelf()) ShowLegs(swim);
    if (level >= 8) {
        if (swim.legAnim) swim.legAnim->enabled = true;
        if (i < trailOfClones.size()) ShowObjectOf(trailOfClones[i], false);
    }
}

}  // namespace game
