// The end of a run on the real scene: revive offers and their price, the rate
// prompt, the end window's results and what it saves, the take-home of a caught
// tadpole, invincibility after a revive, and the daily hunt's set-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/progress/Keys.h"
#include "game/progress/TimeStamp.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/Invincible.h"
#include "game/shell/Preloader.h"
#include "game/shell/PriceColours.h"
#include "tests/support/RunDriver.h"

namespace {

using eng::Object;
using eng::Vec3;
using game::ManagerGame;
using testing_support::RunDriver;
using testing_support::StartRun;
namespace keys = game::keys;


// Drives a real run scene through RunDriver: a test fills the saved values first, loads the run,
// writes ManagerGame fields such as score and starPos to steer it, reports a loss and then reads
// the scene, the shared flags and the store. The helpers here throw when the set-up itself does
// not hold, so a test never goes on with a missing object or an absent prompt. The table tests
// build a new run for each row, so nothing saved by one row reaches the next. Order matters
// throughout: a hunt's opening window is closed before the loss, and a revive's invincibility is
// outlasted before another loss can count.
Object& Find(RunDriver& run, const std::string& path) {
    Object* o = run.tw.world.FindPath(path);
    if (o == nullptr) throw std::logic_error(path + " is not in the run scene");
    return *o;
}

// The run is lost (a hazard's report); true when a revive prompt is offered,
// once it has faded in.
bool LoseAndOffer(RunDriver& run) {
    // A loss with nothing to offer is settled at once: the dark plane stays off or goDown is
    // already 1, so there is no fade to wait for. Otherwise reviveOrNot is true while the prompt
    // fades in and drops to false when it is done. The revive button is checked last because the
    // rate prompt uses the same plane. In a hunt, close the opening window first, since it too
    // holds goDown at 1.
    ManagerGame& m = *run.man;
    run.Lose();
    if (!m.plane->object().activeSelf() || m.goDown == 1) return false;
    return run.RunUntil([&] { return !m.reviveOrNot; }, 120) && m.reviveButton->activeSelf();
}

// The pond is loaded.
bool PondLoaded(RunDriver& run) {
    // The scene number alone is not enough: the log must also be free of "no scene", so a load
    // that was asked for but found nothing does not pass.
    return run.tw.world.sceneNumber() == 1 && !run.tw.world.log().Mentions("no scene");
}

// A run that is lost near its planned star: the plain revive prompt is offered.
std::unique_ptr<RunDriver> LostNearTheStar(std::initializer_list<std::pair<const char*, int32_t>> saved) {
    auto run = StartRun(saved);
    // Five below the planned star lies well inside the range that gets an offer, nine before to
    // two past it. A fresh run at score 0, for example, gets starPos 5. Callers that lose a second
    // time and want the run to end must move starPos away again.
    run->man->starPos = run->man->score + 5;
    if (!run->WaitLaunchable() || !LoseAndOffer(*run)) throw std::logic_error("no revive was offered");
    return run;
}

// Lets a revive's 12 s of invincibility run out.
void OutlastInvincibility(RunDriver& run) {
    // At 60 steps a second this is 13 s, one more than the invincibility lasts. The result is
    // dropped, so a caller that needs proof has to check invincible itself.
    run.RunUntil([&] { return !run.man->invincible; }, 60 * 13);
}

// ============================================================ revive offers

TEST(RunEnd, StarWindowOffersAReviveFromNineBeforeToTwoPastThePlannedStar) {
    // The loss is reported straight after the fields are set, so each row tests the decision for
    // exactly that score.
    struct Case {
        int starPos, score;
        bool starCaught;
        bool offered;
    };
    // With the star planned at 12 the offer runs from 3 (12 - 9) to 14 (12 + 2), both included,
    // and the rows sit on each edge and one step outside it. Score 8 is inside the range but gets
    // nothing because the star was already caught. With starPos 0 only the upper edge can be
    // reached: 2 is offered, 3 is not.
    for (Case c : {Case{12, 2, false, false}, Case{12, 3, false, true}, Case{12, 12, false, true},
                   Case{12, 14, false, true}, Case{12, 15, false, false}, Case{12, 8, true, false},
                   Case{0, 2, false, true}, Case{0, 3, false, false}}) {
        auto run = StartRun({});
        ManagerGame& m = *run->man;
        SCOPED_TRACE("starPos " + std::to_string(c.starPos) + ", score " + std::to_string(c.score) +
                     (c.starCaught ? ", star caught" : ""));
        m.starPos = c.starPos;
        m.score = c.score;
        m.caughtStar = c.starCaught;
        run->Lose();
        // The flag is down again because the loss has been dealt with, whether by a prompt or by
        // the end window. A flag still up would mean a loss that is waiting.
        EXPECT_FALSE(run->tw.shared.die);
        EXPECT_EQ(m.reviveOrNot, c.offered);
        EXPECT_EQ(m.plane->object().activeSelf(), c.offered);
        EXPECT_EQ(m.goDown, c.offered ? 0 : 1) << "the end window slides in when nothing is offered";
        if (!c.offered) continue;
        // Right after the loss reviveOrNot only says that an offer is coming. The plane's final
        // colour and the button can be checked once the fade has cleared it.
        ASSERT_TRUE(run->RunUntil([&] { return !m.reviveOrNot; }, 120));
        EXPECT_EQ(m.plane->color, (eng::Color{0, 0, 0, 0.6f}));
        EXPECT_TRUE(m.normalReviveScene->activeSelf());
        EXPECT_FALSE(m.reviveScene->activeSelf());
        EXPECT_TRUE(m.reviveButton->activeSelf());
        EXPECT_EQ(m.reviveButton->localPosition(), (Vec3{0.0f, 1.88f, 16.7f}));
    }
}

// What counts is the signed gap, distance minus score. Below 10 the tadpole's picture replaces the
// question mark and the number gets two leading spaces; the number itself is shown without its
// sign.
TEST(RunEnd, HuntRevivePromptTellsHowFarTheFreeTadpoleIsAndShowsItWhenNear) {
    struct Case {
        int distance, score;
        const char* away;
        bool revealed;
    };
    // A saved "Distance" far out of range still gives the true gap.
    const int lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // The reveal starts at 9: 15 - 6 gives "  9" with the picture, 15 - 5 gives "10" with the
    // question mark. Having gone past counts as near, so 15 - 17 = -2 reads "  2". The lowest
    // int32 less 5 is -2147483653, whose size does not fit in 32 bits, so the gap has to be worked
    // out in a wider type.
    for (Case c : {Case{15, 3, "12", false}, Case{15, 5, "10", false}, Case{15, 6, "  9", true},
                   Case{15, 17, "  2", true}, Case{15, 14, "  1", true}, Case{lowest, 5, "  2147483653", true},
                   Case{highest, 5, "2147483642", false}}) {
        auto run = StartRun({{keys::SpottedTad, 100}});
        ManagerGame& m = *run->man;
        // Widened before the subtraction, since the two extreme rows would overflow an int.
        SCOPED_TRACE(std::to_string(int64_t(c.distance) - c.score) + " to go");
        ASSERT_TRUE(run->CloseHuntWindow());
        // Keeps the star window out of it: with the star at 100 an offer for its sake would need a
        // score of at least 91, so the prompt seen here comes from the hunt.
        m.starPos = 100;
        m.distance = c.distance;
        m.score = c.score;
        // A kind without a tail, so the prompt also has to switch off the tail and its shadow.
        m.spottedIndex = 24;
        ASSERT_TRUE(LoseAndOffer(*run));
        EXPECT_TRUE(m.reviveScene->activeSelf());
        EXPECT_FALSE(m.normalReviveScene->activeSelf());
        EXPECT_TRUE(m.reviveButton->activeSelf());
        EXPECT_EQ(m.reviveText->text, c.away);
        const std::string& caption = m.reviveScene->Find("Caption")->Get<eng::TextLabel>()->text;
        // The caption agrees with the number, and the padding is part of the text: one jump is "
        // 1", not "1".
        EXPECT_EQ(caption, std::string(c.away) == "  1" ? "jump to the\nlost tadpole" : "jumps to the\nlost tadpole");
        EXPECT_EQ(m.questionMarkToDisable->activeSelf(), !c.revealed);
        if (c.revealed) {
            EXPECT_EQ(m.reviveImg->picture, m.tadInfo->Sprite(24));
            EXPECT_EQ(m.reviveImg->color, (eng::Color{1, 1, 1, 1}));
            EXPECT_FALSE(m.reviveTail->object().activeSelf()) << "kind 24 has no tail";
            EXPECT_FALSE(m.reviveTailShadow->object().activeSelf());
        }
    }
}

// A hunt is not limited to one revive. Each loss that counts brings the prompt back, and Cancel is
// what leads on to the end window.
TEST(RunEnd, AHuntOffersARevivePerLossUntilDeclined) {
    auto run = StartRun({{keys::SpottedTad, 100}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(run->CloseHuntWindow());
    m.starPos = 100;
    ASSERT_TRUE(LoseAndOffer(*run));
    run->TapObject(*m.reviveButton);  // the first coin revive is free
    ASSERT_TRUE(m.revived);
    // Without this wait the next loss would fall into the invincible time, which revives by itself
    // and shows no prompt.
    OutlastInvincibility(*run);
    ASSERT_TRUE(LoseAndOffer(*run)) << "offered again after a revive";
    run->TapObject(Find(*run, "/Camera/HuntRevive/Cancel"));
    EXPECT_TRUE(m.cancelRevive);
    EXPECT_FALSE(m.plane->object().activeSelf());
    EXPECT_FALSE(m.reviveScene->activeSelf());
    EXPECT_FALSE(m.reviveButton->activeSelf());
    EXPECT_EQ(m.goDown, 1);
    // window names the window that goDown slides in, so both must be right for the end window to
    // appear.
    EXPECT_EQ(m.window.get(), m.endGameScene.get());
    EXPECT_TRUE(m.endGameScene->activeSelf());
}

// ============================================================ coin revives

TEST(RunEnd, CoinRevivePriceStartsFreeAndRisesByTwentyUpToThreeHundred) {
    struct Case {
        // Tells a save that has no price yet from one that holds a price; the missing key must
        // read as free.
        bool priced;  // "ReviveCoin" present
        int32_t price, coins;
        const char* label;
        bool revives;
        int32_t priceAfter, coinsAfter;
    };
    // A paid revive takes the price and then raises it by 20, up to 300: at 280 with 500 coins,
    // 220 are left and the next price is 300, where it stays. One coin short, 19 against 20,
    // changes neither the price nor the coins. The price of -40 takes nothing from the 5 coins and
    // still rises by 20, to -20.
    for (Case c : {Case{false, 0, 0, "Free", true, 20, 0}, Case{true, 20, 50, "20 coins", true, 40, 30},
                   Case{true, 280, 500, "280 coins", true, 300, 220}, Case{true, 300, 300, "300 coins", true, 300, 0},
                   Case{true, 20, 19, "20 coins", false, 20, 19},
                   // An edited save's negative price costs nothing and never pays out.
                   Case{true, -40, 5, "Free", true, -20, 5}}) {
        SCOPED_TRACE(c.label);
        auto lost = c.priced ? LostNearTheStar({{keys::ReviveCoin, c.price}, {keys::CoinCount, c.coins}})
                             : LostNearTheStar({{keys::CoinCount, c.coins}});
        RunDriver& run = *lost;
        ManagerGame& m = *run.man;
        EXPECT_EQ(m.reviveCoin->text, c.label);
        // Compares two conditions at once: red exactly when the tap is going to be refused, and
        // not red when it will go through, a free revive included.
        EXPECT_EQ(m.reviveCoin->color == game::kPriceRedOnLight, !c.revives) << "the price is red when the coins do not reach it";
        run.TapObject(*m.reviveButton);
        EXPECT_EQ(m.revived, c.revives);
        EXPECT_EQ(run.tw.store.GetInt(keys::ReviveCoin), c.priceAfter);
        EXPECT_EQ(run.tw.store.GetInt(keys::CoinCount), c.coinsAfter);
        if (!c.revives) {
            EXPECT_TRUE(m.reviveButton->activeSelf()) << "the prompt stays";
            EXPECT_TRUE(m.plane->object().activeSelf());
            continue;
        }
        EXPECT_FALSE(m.reviveButton->activeSelf());
        EXPECT_FALSE(m.normalReviveScene->activeSelf());
        EXPECT_TRUE(m.invincible);
        EXPECT_EQ(m.scoreText->color, m.darkRed);
        // The revived tadpole goes on at the base speed for its score, whatever the speed was at
        // the loss.
        EXPECT_FLOAT_EQ(m.mainSpeed, m.BaseSpeed());
        // Back onto the followed planet: it lands there again and taps return.
        ASSERT_TRUE(run.RunUntil([&] { return run.Rocket().parent() != nullptr && !m.disableClick; }, 120));
        EXPECT_EQ(run.Rocket().parent(), m.planetToLookAt.get());
        EXPECT_FALSE(m.plane->object().activeSelf());
    }
}

// ============================================================ rate prompt

TEST(RunEnd, RatePromptShowsOnceForAPlayerWithTwoTadpolesHomeAtScoreSix) {
    // All three conditions have to hold: RateUs still 0, a chain value of at least 3 and a score
    // of at least 6. The failing rows each break just one of them.
    struct Case {
        int32_t rated, chain;
        int score;
        bool shown;
    };
    // The chain starts at 1 and goes up with each scripted tadpole taken home, so 3 means two are
    // home. The end value 100 counts as well, being past 3.
    for (Case c : {Case{0, 3, 6, true}, Case{0, 100, 30, true}, Case{0, 3, 5, false}, Case{0, 2, 6, false},
                   Case{100, 3, 6, false}}) {
        // Built by hand instead of through StartRun, so that the same store can serve two loads.
        // The second run has to see what the first one saved.
        RunDriver run;
        run.tw.store.SetInt(keys::RateUs, c.rated);
        run.tw.store.SetInt(keys::CollectedJapanTadpole, c.chain);
        SCOPED_TRACE("RateUs " + std::to_string(c.rated) + ", chain " + std::to_string(c.chain) + ", score " +
                     std::to_string(c.score));
        // Loads the scene anew each time, so run.man is a different manager after every call. The
        // reference m below belongs to the first load, which is why the checks after the second
        // loss go through run.man.
        auto lose = [&] {
            run.Load();
            // Puts all the scores in the table outside the star window, so that no revive offer
            // comes before the rate prompt.
            run.man->starPos = 100;
            run.man->score = c.score;
            run.Lose();
        };
        lose();
        ManagerGame& m = *run.man;
        EXPECT_EQ(m.rateUs->activeSelf(), c.shown);
        // The end window waits while the prompt is up: goDown stays 0 until Later is tapped.
        EXPECT_EQ(m.goDown, c.shown ? 0 : 1);
        if (!c.shown) {
            EXPECT_EQ(run.tw.store.GetInt(keys::RateUs), c.rated);
            continue;
        }
        // Marked as soon as the prompt is shown, not when it is answered, so leaving the run
        // without an answer does not bring it back.
        EXPECT_EQ(run.tw.store.GetInt(keys::RateUs), 100);
        EXPECT_TRUE(m.plane->object().activeSelf());
        run.TapObject(Find(run, "/Camera/RateUs/Later"));
        EXPECT_FALSE(m.rateUs->activeSelf());
        EXPECT_EQ(m.goDown, 1) << "closing it shows the end window";
        lose();
        EXPECT_FALSE(run.man->rateUs->activeSelf()) << "never shown again";
        EXPECT_EQ(run.man->goDown, 1);
    }
}

// ============================================================ the end window

TEST(RunEnd, EndWindowShowsTheRunAndBanksItsCoins) {
    // The saved best of 40 is above the run's 12, so the best must stay as it is and no crown is
    // shown. The coins are banked at the loss itself: 50 + 7 = 57, before the window has finished
    // sliding.
    auto run = StartRun({{keys::CoinCount, 50}, {keys::Highest, 40}});
    ManagerGame& m = *run->man;
    m.starPos = 100;
    m.score = 12;
    m.coinCount = 7;
    m.hyperJumpCount = 2;
    // Taken before the loss, because the places of the window and the button are worked out from
    // where the view was then.
    Vec3 view = run->View();
    run->Lose();
    EXPECT_EQ(run->tw.store.GetInt(keys::CoinCount), 57);
    EXPECT_EQ(m.textCoin->text, "7");
    EXPECT_EQ(m.textScore->text, "12");
    EXPECT_EQ(m.textHyperJump->text, "2");
    EXPECT_EQ(m.textBest->text, "40");
    EXPECT_FALSE(m.crown->activeSelf());
    EXPECT_EQ(run->tw.store.GetInt(keys::Highest), 40);
    EXPECT_TRUE(m.dailyMissionManager->activeSelf());
    EXPECT_FALSE(m.reviveScene->activeSelf() || m.normalReviveScene->activeSelf() || m.reviveButton->activeSelf());
    EXPECT_TRUE(m.homeButton->activeSelf());
    // Sliding covers a tenth of the remaining way per step. The way from 9 to 6.7 below is 2.3, so
    // after the first step the button is 0.23 higher, at 8.77 below the view.
    EXPECT_NEAR(m.homeButton->position().y, view.y - 9.0f + 0.1f * 2.3f, 0.01f) << "put 9 below, sliding to 6.7";
    EXPECT_FLOAT_EQ(m.windowPos.y, view.y - 1.5f);
    // goDown becomes 2 when the window counts as in. The slide only creeps up on its goal, so
    // another second passes before the final places are compared.
    ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 2; }, 120));
    run->tw.RunSeconds(1.0);
    EXPECT_NEAR(m.endGameScene->position().y, run->View().y, 0.01f);
    EXPECT_NEAR(m.homeButton->position().y, run->View().y - 6.7f, 0.01f);
    EXPECT_EQ(run->tw.store.GetInt(keys::SpottedTad), 0);
    // A loss while the end window is in stays pending and ends nothing twice.
    run->Lose();
    // The flag stays up because no one takes the loss any more. The coins prove that the end was
    // not run through again: a second banking would give 64.
    EXPECT_TRUE(run->tw.shared.die);
    EXPECT_EQ(run->tw.store.GetInt(keys::CoinCount), 57);
}

// A new best is saved when the score beats the old one and no revive was used. Score 9 against 5
// counts, the same 9 after a revive does not, and 9 against 9 is no new best.
TEST(RunEnd, NewBestOnlyWithoutARevive) {
    struct Case {
        int32_t best;
        int score;
        bool revive;
        int32_t bestAfter;
    };
    for (Case c : {Case{5, 9, false, 9}, Case{5, 9, true, 5}, Case{9, 9, false, 9}}) {
        SCOPED_TRACE("best " + std::to_string(c.best) + ", score " + std::to_string(c.score) +
                     (c.revive ? ", revived" : ""));
        std::unique_ptr<RunDriver> run;
        if (c.revive) {
            run = LostNearTheStar({{keys::Highest, c.best}});
            run->TapObject(*run->man->reviveButton);
            ASSERT_TRUE(run->man->revived);
            // The loss further down has to end the run, and a loss during the invincible time
            // would only revive again.
            OutlastInvincibility(*run);
        } else {
            run = StartRun({{keys::Highest, c.best}});
        }
        ManagerGame& m = *run->man;
        // The revived run was started with its star five above the score. Moving the star to 100
        // takes away that offer, so this loss leads straight to the end window.
        m.starPos = 100;
        m.score = c.score;
        run->Lose();
        ASSERT_EQ(m.goDown, 1);
        // The marks of a new best all hang on one fact, that the saved value changed. The equal
        // row expects none of them, although its score matches the best shown.
        bool best = c.bestAfter != c.best;
        EXPECT_EQ(run->tw.store.GetInt(keys::Highest), c.bestAfter);
        EXPECT_EQ(m.textBest->text, std::to_string(c.bestAfter));
        EXPECT_EQ(m.crown->activeSelf(), best);
        EXPECT_EQ(run->tw.shared.setUpHighscore, best);
        EXPECT_EQ(m.wordBest->color == m.lightYellow, best);
        EXPECT_EQ(m.textBest->color == m.lightYellow, best);
        EXPECT_EQ(m.endGameScene->Find("ReviveNote")->activeSelf(), c.revive) << "the window says why";
        if (best) {
            EXPECT_EQ(m.textScore->color, m.lightYellow);
        }
        if (c.revive) {
            EXPECT_EQ(m.textScore->color, m.darkRed) << "a revived run's score stays dark red";
        }
    }
}

// The hunt is carried over through SpottedTad: written as 100 when the free tadpole was already
// out on a planet, and as 0 when it had not appeared yet.
TEST(RunEnd, AFreeTadpolePlacedButNotCaughtMakesTheNextRunAHunt) {
    for (bool placed : {true, false}) {
        auto run = StartRun({{keys::SpottedTad, 100}});
        ManagerGame& m = *run->man;
        SCOPED_TRACE(placed ? "placed" : "not placed");
        ASSERT_TRUE(run->CloseHuntWindow());
        m.starPos = 100;
        if (placed) {
            // reached says that the tadpole is due and spawnPlanet asks for a new planet. The next
            // frame spawns that planet and puts the free tadpole on it.
            m.reached = true;
            m.spawnPlanet = true;
            run->tw.Run(1);
            ASSERT_TRUE(m.freeTadpole->activeSelf());
        }
        ASSERT_TRUE(LoseAndOffer(*run));
        // The end window is what saves the hunt's outcome, and in a hunt it comes only after the
        // revive offer has been declined.
        run->TapObject(Find(*run, "/Camera/HuntRevive/Cancel"));
        ASSERT_EQ(m.goDown, 1);
        EXPECT_EQ(run->tw.store.GetInt(keys::SpottedTad), placed ? 100 : 0);
        EXPECT_EQ(run->Reload().spotted, placed);
    }
}

// ============================================================ catching and taking home

TEST(RunEnd, CaughtTadpoleIsTakenHomeFromTheCaughtWindow) {
    // No SpottedTad is saved: the hunt comes from the scripted chain at step 1, which uses the
    // first of the two saved kinds.
    auto run = StartRun({{keys::PlaceIndex, 1},
                         {keys::Mission, 2},
                         {keys::CollectedJapanTadpole, 1},
                         {keys::FirstJapanIndex, 3},
                         {keys::SecJapanIndex, 4}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(m.spotted);
    EXPECT_EQ(m.spottedIndex, 3) << "the first scripted hunt's kind";
    ASSERT_TRUE(run->CloseHuntWindow());
    m.starPos = 100;
    // The free tadpole rides the spawn of the next landing; two more landings
    // make its planet the next one up.
    m.reached = true;
    ASSERT_TRUE(run->WaitLaunchable());
    // thirdTopPlanet is the next planet to land on and topPlanet the newest one. Each landing
    // spawns one more on top, so the planet that is newest now becomes the next one up after two
    // further landings. The frame in between lets the spawn happen before topPlanet is read.
    run->LandOn(*m.thirdTopPlanet);
    run->tw.Run(1);
    Object& home = *m.topPlanet;
    ASSERT_EQ(m.freeTadpole->parent(), &RunDriver::OrbitOf(home));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(run->WaitLaunchable());
        run->LandOn(*m.thirdTopPlanet);
    }
    run->tw.Run(1);
    ASSERT_EQ(m.thirdTopPlanet.get(), &home);
    ASSERT_TRUE(run->WaitLaunchable());
    run->LandOn(home);
    EXPECT_TRUE(m.caught);
    EXPECT_FALSE(m.spotted);
    // The kind is stored at the catch already, before anything is taken home. The count, the
    // distance and the chain move only with the take-home button.
    EXPECT_EQ(run->tw.store.GetInt(keys::CaughtIndex), 3);
    ASSERT_EQ(m.window.get(), m.caughtSceneWithInfo.get()) << "kind 3 is shown with its description";

    // After the catch only the star window could offer a revive.
    run->tw.RunSeconds(0.5);
    // The catch has ended the hunt and the star is far off, so neither ground for a revive is left
    // and the caught window comes in place of the end window.
    run->Lose();
    EXPECT_FALSE(m.reviveOrNot);
    EXPECT_EQ(m.goDown, 1);
    EXPECT_TRUE(m.caughtSceneWithInfo->activeSelf());
    EXPECT_FALSE(m.homeButton->activeSelf()) << "the take-home button is the way out";
    ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 2; }, 120));
    run->TapObject(Find(*run, "/CaughtInfoWindow/TakeHome"));
    eng::Store& saved = run->tw.store;
    EXPECT_EQ(saved.GetInt(keys::TadpoleCount), 1);
    EXPECT_EQ(saved.GetInt(keys::CaughtIndex), 3);
    // Nothing was saved under this key, and the outcome is the same as from a saved 5: one step of
    // 5 further.
    EXPECT_EQ(saved.GetInt(keys::Distance), 10);
    EXPECT_EQ(saved.GetInt(keys::Mission), 3);
    EXPECT_EQ(saved.GetInt(keys::CollectedJapanTadpole), 2);
    EXPECT_TRUE(PondLoaded(*run));
}

// The pond gets only kinds it can take in: an old save without scripted kinds
// hunts and brings home a drawn kind, and a hunt that somehow holds a
// placeholder kind leaves "nothing pending" (-1) instead of storing it.
TEST(RunEnd, OnlyCatchableKindsAreStoredForThePond) {
    for (bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder ? "placeholder kind" : "old save");
        auto run = StartRun({{keys::PlaceIndex, 1}, {keys::SpottedTad, 100}, {keys::CollectedJapanTadpole, 1}});
        ManagerGame& m = *run->man;
        ASSERT_TRUE(m.spotted);
        if (placeholder) m.spottedIndex = 10;
        // Read after the kind has been overridden, so it holds what the catch should store: -1 for
        // the placeholder, otherwise the kind that was drawn.
        const int32_t stored = placeholder ? -1 : m.spottedIndex;
        EXPECT_NE(stored, 0);
        ASSERT_TRUE(run->CloseHuntWindow());
        m.starPos = 100;
        // The free tadpole rides the next spawn; two more make its planet the next one up.
        m.reached = true;
        // Asks for the planets by hand instead of landing for them. The first spawn carries the
        // tadpole and the two after it push that planet down to third from the top.
        m.spawnPlanet = true;
        run->tw.Run(1);
        Object& home = *m.topPlanet;
        for (int i = 0; i < 2; ++i) {
            m.spawnPlanet = true;
            run->tw.Run(1);
        }
        ASSERT_EQ(m.thirdTopPlanet.get(), &home);
        ASSERT_TRUE(run->WaitLaunchable());
        run->LandOn(home);
        ASSERT_TRUE(m.caught);
        EXPECT_EQ(run->tw.store.GetInt(keys::CaughtIndex), stored);

        run->tw.RunSeconds(0.5);
        run->Lose();
        ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 2; }, 120));
        // Looked up in whichever window was chosen, because a drawn kind may be shown with or
        // without a description and each caught window has its own button.
        Object* button = m.window->Find("TakeHome");
        ASSERT_NE(button, nullptr);
        run->TapObject(*button);
        // Checked again because the take-home button stores a kind too and must not put the
        // placeholder back. The tadpole is counted in both cases.
        EXPECT_EQ(run->tw.store.GetInt(keys::CaughtIndex), stored);
        EXPECT_EQ(run->tw.store.GetInt(keys::TadpoleCount), 1);
        EXPECT_TRUE(PondLoaded(*run));
    }
}

TEST(RunEnd, TakeHomeMovesTheHuntDistanceTheTutorialAndTheScriptedHuntsOn) {
    struct Case {
        int32_t tadpoles, randomDistance, distance, mission, chain;
        int lo, hi;  // the new "Distance"
        int32_t randomAfter, missionAfter, chainAfter;
    };
    // Until RandomDistance is set, Distance grows by 5. The take-home with 7 tadpoles sets the
    // flag but still adds 5 (40 to 45); from 8 on the distance is drawn. Rows at 14 and 15, 17 and
    // 18, 29 and 30 pin where the range switches between 30 to 59 and 40 to 74. With the flag set
    // at only 5 tadpoles the 20 stays. Mission moves on from 2 and 7 but not from 5, 8, 9 or 0.
    // The chain goes up by one, and from 4 it jumps to 100.
    const std::vector<Case> cases{
        {0, 0, 5, 2, 1, 10, 10, 0, 3, 2},        {3, 0, 20, 7, 2, 25, 25, 0, 8, 3},
        {6, 0, 35, 5, 3, 40, 40, 0, 5, 4},       {7, 0, 40, 8, 4, 45, 45, 1, 8, 100},
        {8, 1, 45, 9, 100, 30, 59, 1, 9, 100},   {14, 1, 50, 9, 100, 30, 59, 1, 9, 100},
        {15, 1, 50, 9, 100, 40, 74, 1, 9, 100},  {17, 1, 50, 9, 100, 40, 74, 1, 9, 100},
        {18, 1, 50, 9, 100, 30, 59, 1, 9, 100},  {29, 1, 50, 9, 100, 30, 59, 1, 9, 100},
        {30, 1, 50, 9, 100, 40, 74, 1, 9, 100},  {5, 1, 20, 9, 100, 20, 20, 1, 9, 100},
        {2, 0, 10, 0, 0, 15, 15, 0, 0, 1},
    };
    for (const Case& c : cases) {
        auto run = StartRun({{keys::TadpoleCount, c.tadpoles},
                             {keys::RandomDistance, c.randomDistance},
                             {keys::Distance, c.distance},
                             {keys::Mission, c.mission},
                             {keys::CollectedJapanTadpole, c.chain}},
                            uint64_t(c.tadpoles) + 1);
        SCOPED_TRACE("take-home of tadpole " + std::to_string(c.tadpoles + 1));
        // The plain caught window, brought into view as GameOver does.
        Object& window = Find(*run, "/CaughtWindow");
        window.SetActive(true);
        window.SetPosition(run->View().xy());
        Object& button = Find(*run, "/CaughtWindow/TakeHome");
        // No tadpole is caught in this test. The button carries the kind itself, and tapping it
        // does all the saving.
        button.Get<game::CaughtTadpole>()->index = 17;
        run->TapObject(button);
        eng::Store& saved = run->tw.store;
        EXPECT_EQ(saved.GetInt(keys::TadpoleCount), c.tadpoles + 1);
        EXPECT_EQ(saved.GetInt(keys::CaughtIndex), 17);
        // A range, since the distance may be drawn; rows with equal bounds demand one exact value.
        EXPECT_GE(saved.GetInt(keys::Distance), c.lo);
        EXPECT_LE(saved.GetInt(keys::Distance), c.hi);
        EXPECT_EQ(saved.GetInt(keys::RandomDistance), c.randomAfter);
        EXPECT_EQ(saved.GetInt(keys::Mission), c.missionAfter);
        EXPECT_EQ(saved.GetInt(keys::CollectedJapanTadpole), c.chainAfter);
        EXPECT_TRUE(PondLoaded(*run));
    }
}

// ============================================================ the revive itself

TEST(RunEnd, ReviveReturnsTheTadpoleToTheFollowedPlanetOrTheNextOneUp) {
    for (bool viewFarAbove : {false, true}) {
        auto run = LostNearTheStar({});
        ManagerGame& m = *run->man;
        SCOPED_TRACE(viewFarAbove ? "view 6.3 or more above the followed planet" : "followed planet in view");
        Object& followed = *m.planetToLookAt;
        // Both planets are noted before the tap. Landing on the next one can spawn a planet and
        // shift which one thirdTopPlanet names.
        Object& next = RunDriver::OrbitOf(*m.thirdTopPlanet);
        // Just over the limit of 6.3, which makes the followed planet too low in the view to
        // return to.
        if (viewFarAbove) m.object().SetPosition(followed.position() + Vec3{0.0f, 6.4f, -10.0f});
        Vec3 expected = (viewFarAbove ? next : followed).position() + Vec3{0.0f, 0.3f, 0.0f};
        run->TapObject(*m.reviveButton);
        ASSERT_TRUE(m.revived);
        Object& back = viewFarAbove ? next : followed;
        // Put inside that planet's orbit, it lands there in the same frame.
        EXPECT_EQ(run->Rocket().parent(), &back) << "it lands where it was put";
        EXPECT_NEAR(expected.x, back.position().x, 1e-4f);
        EXPECT_FALSE(m.mainTadTrail->object().activeSelf()) << "no trail from the loss point";
        // The trail is hidden only for the jump back and must be on again within a quarter of a
        // second.
        run->tw.RunSeconds(0.25);
        EXPECT_TRUE(m.mainTadTrail->object().activeSelf());
    }
}

TEST(RunEnd, ARevivedTadpoleStillClosesTheStarBarSixSecondsAfterAPickup) {
    auto run = StartRun({{keys::SpottedTad, 100}, {keys::PurpleStar, 1}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(run->CloseHuntWindow());
    m.starPos = 100;
    m.purpleStar->SetActive(true);
    // Puts the star right on the rocket, so the next frame counts as the pickup and starts the 6 s
    // of the bar.
    m.purpleStar->child(0)->SetPosition(run->Rocket().position().xy());
    run->tw.Run(1);
    Object& bar = Find(*run, "/Camera/Hud/StarBar");
    ASSERT_TRUE(bar.activeSelf());
    // Lost and revived while the bar is up: the revive hides only the trail.
    run->tw.RunSeconds(1.0);
    ASSERT_TRUE(LoseAndOffer(*run));
    run->TapObject(*m.reviveButton);
    ASSERT_TRUE(m.revived);
    // Together with the second before the loss this makes at least 6.5 s since the pickup, and the
    // prompt's fade adds to it. The bar's timer must therefore have gone on through the loss and
    // the revive.
    run->tw.RunSeconds(5.5);
    EXPECT_FALSE(bar.activeSelf()) << "the star bar is hidden 6 s after the pickup";
}

// ============================================================ invincibility

TEST(RunEnd, WhileInvincibleEveryLossRevivesHalfASecondLaterForTwelveSeconds) {
    auto run = LostNearTheStar({});
    ManagerGame& m = *run->man;
    // Noted before the revive, because invincibility recolours the trail and the end of it has to
    // bring this colour back.
    eng::Color ownTrail = m.mainTadTrail->endColor;
    run->TapObject(*m.reviveButton);
    ASSERT_TRUE(m.invincible);
    ASSERT_TRUE(m.inviScript->enabled);
    double revivedAt = run->tw.world.time();
    // A loss while the revive still locks the taps is dropped.
    ASSERT_TRUE(m.disableClick);
    run->Lose();
    EXPECT_FALSE(run->tw.shared.die);
    // Revives show as the taps locking again.
    int revives = 0;
    // Starts as true, so the lock left by the first, paid revive is not counted as a new one.
    bool locked = m.disableClick;
    auto runFor = [&](double seconds) {
        double end = run->tw.world.time() + seconds;
        // Goes frame by frame to catch the moment the taps go from free to locked. The small
        // margin keeps rounding in the summed time from adding a frame.
        while (run->tw.world.time() < end - 1e-9) {
            run->tw.Run(1);
            if (m.disableClick && !locked) ++revives;
            locked = m.disableClick;
        }
    };
    runFor(1.0);
    ASSERT_EQ(revives, 0);

    run->Lose();
    EXPECT_FALSE(run->tw.shared.die);
    EXPECT_EQ(m.goDown, 0) << "no prompt and no end window";
    EXPECT_FALSE(m.reviveOrNot);
    // 0.45 s and then 0.1 s more close in on the half second from both sides: not yet at 0.45,
    // done by 0.55.
    runFor(0.45);
    EXPECT_EQ(revives, 0);
    runFor(0.1);
    EXPECT_EQ(revives, 1) << "revived 0.5 s after the loss";

    // Two losses 0.3 s apart: one revive, 0.5 s after the second.
    runFor(1.0);
    run->Lose();
    runFor(0.3);
    run->Lose();
    // This is 0.75 s after the first loss, so a delay counted from that one would have revived
    // already. The second loss has started the half second again.
    runFor(0.45);
    EXPECT_EQ(revives, 1);
    runFor(0.1);
    EXPECT_EQ(revives, 2);

    // The later revives do not extend the 12 s of the first.
    runFor(revivedAt + 11.9 - run->tw.world.time());
    EXPECT_TRUE(m.invincible);
    runFor(0.2);
    EXPECT_FALSE(m.invincible);
    EXPECT_FALSE(m.inviScript->enabled);
    EXPECT_EQ(m.mainTadImg->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(m.mainTadTrail->endColor, ownTrail) << "the trail's own colour is back";
    // Rules out a star offer, so that the end window shows the invincibility is really over.
    m.starPos = 100;
    run->Lose();
    EXPECT_EQ(m.goDown, 1) << "a loss now ends the run";
}

// ============================================================ after the loss

TEST(RunEnd, AVideoStarIsAddedToTheHeldStarsAndTheBarReadsFiveAtMost) {
    // The store and the bar part ways at the top: with 5 held, 6 are saved while the bar still
    // reads "5 | 5".
    for (auto [held, text] : std::vector<std::pair<int32_t, std::string>>{{2, "3 | 5"}, {4, "5 | 5"}, {5, "5 | 5"}}) {
        auto run = StartRun({{keys::PurpleStar, held}});
        ManagerGame& m = *run->man;
        if (held >= 5) run->tw.store.SetInt(keys::PurpleStar, held);  // set-up spent them on a hunt
        m.watchForStarBox->SetActive(true);
        m.FreeStar();
        EXPECT_EQ(run->tw.store.GetInt(keys::PurpleStar), held + 1);
        EXPECT_EQ(m.starText->text, text) << held << " held";
        EXPECT_TRUE(m.gotTheStarBox->activeSelf());
        EXPECT_FALSE(m.watchForStarBox->activeSelf());
    }
}

TEST(RunEnd, TheBackKeyReturnsToThePondOnlyOnceTheTadpoleWasLostAndPausesBefore) {
    auto run = StartRun({});
    run->man->starPos = 100;
    eng::InputState back;
    back.back = true;
    // A frame of no length delivers the key press alone; the next step gives the game time to act
    // on it.
    run->tw.world.Frame(back, 0.0);
    run->tw.Run(1);
    EXPECT_FALSE(PondLoaded(*run));
    EXPECT_TRUE(run->tw.world.paused()) << "a live run pauses instead";
    run->TapWater();
    // With the star at 100 and the score at 0 no revive is offered, so the tadpole is lost for
    // good before the key is pressed again.
    run->Lose();
    run->tw.world.Frame(back, 0.0);
    EXPECT_TRUE(PondLoaded(*run));
}

// ============================================================ the daily hunt

TEST(RunEnd, DailyHuntIsGrantedOnTheFirstRunADayAfterTheLast) {
    const uint64_t now = 638000000000000000ULL;
    // The times are in ticks of 100 ns, ten million to the second.
    const uint64_t second = 10'000'000ULL;
    struct Case {
        bool stored;
        uint64_t ago;  // seconds since the stored time
        bool hunt;
    };
    // A day is 86400 s: exactly that long ago grants the hunt, one second less does not, and three
    // days grant a single hunt too. With no stored time there is nothing to measure from, so the
    // first visit only starts the count.
    for (Case c : {Case{false, 0, false}, Case{true, 86400, true}, Case{true, 86399, false},
                   Case{true, 3 * 86400, true}}) {
        RunDriver run;
        SCOPED_TRACE(c.stored ? std::to_string(c.ago) + " s after the last" : "first visit");
        // Set before the load, because the run's set-up is what compares the stored time with the
        // clock.
        run.tw.world.clock().Override([now] { return now; });
        if (c.stored) run.tw.store.SetText(keys::StartTimeForMission, game::FormatTicks(now - c.ago * second));
        // Five stars buy a hunt as well, so a hunt opens in every row. What tells the two apart is
        // the caption, dailyMission and whether the stars were spent.
        run.tw.store.SetInt(keys::PurpleStar, 5);
        ManagerGame& m = run.Load();
        EXPECT_TRUE(m.spotted) << "five stars or the daily hunt";
        EXPECT_EQ(m.dailyMission, c.hunt);
        std::string caption = Find(run, "/HuntWindow/Caption").Get<eng::TextLabel>()->text;
        EXPECT_EQ(caption, c.hunt ? "Daily Hunt" : "Tadpole hunt");
        // The stored time moves to now when the count starts or a hunt is granted. Otherwise it
        // must stay, or a player who comes back within the day would push the next daily hunt
        // further away each time.
        bool rewritten = !c.stored || c.hunt;
        EXPECT_EQ(run.tw.store.GetText(keys::StartTimeForMission),
                  game::FormatTicks(rewritten ? now : now - c.ago * second));
        EXPECT_EQ(run.tw.store.GetInt(keys::PurpleStar), c.hunt ? 5 : 0) << "a daily hunt keeps the stars";
        EXPECT_EQ(m.window.get(), m.spottedScene.get());
        EXPECT_EQ(m.goDown, 1);
        EXPECT_FALSE(m.dailyMissionManager->activeSelf()) << "out of the way until the end window";
    }
}

}  // namespace

