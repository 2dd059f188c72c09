// Feeding and growth through the real pond scene: the hunger interval, the
// countdown label, a whole paid feed and its refusals, and the level-up swell.
#include <gtest/gtest.h>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/progress/Countdown.h"
#include "game/progress/TimeStamp.h"
#include "game/shell/Preloader.h"
#include "game/shell/PriceColours.h"
#include "tests/support/PondDriver.h"

namespace {

using testing_support::PondDriver;
using testing_support::StartPond;


std::string Label(PondDriver& pd, const char* path) { return pd.Find(path).Get<eng::TextLabel>()->text; }

TEST(PondFeeding, CountdownLabelTexts) {
    EXPECT_EQ(game::CountdownText(3725.4f), "1h 02m 05s");
    EXPECT_EQ(game::CountdownText(125.0f), "02m 05s");
    EXPECT_EQ(game::CountdownText(59.9f), "59s");
    EXPECT_EQ(game::CountdownText(3600.0f), "1h 00s");
    EXPECT_EQ(game::CountdownText(15600.0f), "4h 20m 00s");
}

TEST(PondFeeding, HungerIntervalFollowsTadpolesTurtlesAndFeeds) {
    struct Case {
        int tadpoles, turtles, feeds;
        float interval;
        const char* label;  // with no time elapsed
    };
    const Case cases[] = {
        {1, 0, 0, 3600, "1h 00s"},      // the 600 s base of the first feeds is lifted to the floor
        {4, 0, 3, 3600, "1h 00s"},      // so is the 1800 s base
        {10, 0, 5, 3600, "1h 00s"},
        {10, 0, 6, 15600, "4h 20m 00s"},
        {10, 2, 6, 13800, "3h 50m 00s"},
        {3, 8, 6, 3600, "1h 00s"},      // max(3600, 3600 + 3600 - 7200)
        {20, 1, 9, 26700, "7h 25m 00s"},
    };
    for (const Case& c : cases) {
        auto pd = std::make_unique<PondDriver>();
        pd->SaveKinds(c.tadpoles);
        pd->tw.store.SetInt("Mission", 9);
        pd->tw.store.SetInt("NumberOfFeed", c.feeds);
        pd->tw.store.SetText("StartTime", game::FormatTicks(pd->now));
        pd->tw.shared.turtleNum = c.turtles;
        pd->Load();
        EXPECT_EQ(pd->pond->hungerEnds, c.interval) << c.tadpoles << " " << c.turtles << " " << c.feeds;
        EXPECT_EQ(Label(*pd, "/Feed/Timer"), c.label) << c.tadpoles << " " << c.turtles << " " << c.feeds;
    }
}

TEST(PondFeeding, ClockCountsDownAndAnnouncesFeedingTime) {
    auto pd = std::make_unique<PondDriver>();
    pd->tw.store.SetInt("Mission", 9);
    pd->tw.store.SetInt("CollectedCoin", 0);
    pd->tw.store.SetText("StartTime", game::FormatTicks(pd->now - 100 * PondDriver::kSecond));
    pd->Load();
    EXPECT_EQ(Label(*pd, "/Feed/Timer"), "58m 20s");
    EXPECT_FALSE(pd->pond->hungry);
    pd->now += 3500 * PondDriver::kSecond;
    pd->tw.Run(2);
    EXPECT_TRUE(pd->pond->hungry);
    EXPECT_EQ(Label(*pd, "/Feed/Caption"), "Feeding Time!");
    EXPECT_EQ(Label(*pd, "/Feed/Timer"), " ");
    EXPECT_TRUE(pd->Find("/Feed/Button").activeInHierarchy());
    // The coins of this interval ride on the tadpoles: one box per tadpole.
    EXPECT_EQ(pd->tw.store.GetInt("CoinCollectAmount"), 50);
    EXPECT_TRUE(pd->Find("/CoinBox00").activeSelf());
    EXPECT_FALSE(pd->Find("/CoinBox01").activeSelf());
    EXPECT_FALSE(pd->pond->boxOfClones[0]->enabled);
}

TEST(PondFeeding, StartTimeInTheFutureOrUnreadableIsHandled) {
    auto future = std::make_unique<PondDriver>();
    future->tw.store.SetInt("Mission", 9);
    future->tw.store.SetText("StartTime", game::FormatTicks(future->now + 50 * PondDriver::kSecond));
    future->Load();
    future->tw.Run(1);
    EXPECT_TRUE(future->pond->hungry);  // the wrapped difference is huge: due at once

    auto garbled = std::make_unique<PondDriver>();
    garbled->tw.store.SetInt("Mission", 9);
    garbled->tw.store.SetText("StartTime", "12ab");
    garbled->Load();
    EXPECT_EQ(garbled->tw.store.GetText("StartTime"), game::FormatTicks(garbled->now));
    EXPECT_FALSE(garbled->pond->hungry);
}

// A pond not loaded yet whose tadpoles can pay a feed, slot 0 one feed from
// level 2, and whose coins of this interval were taken.
std::unique_ptr<PondDriver> ReadyToFeed(int kinds, int32_t mission) {
    auto pd = std::make_unique<PondDriver>();
    pd->SaveKinds(kinds);
    pd->tw.store.SetInt("FreeTadExpCode", 1);
    pd->tw.store.SetInt("Mission", mission);
    pd->tw.store.SetInt("CoinCount", 100);
    pd->tw.store.SetInt("CollectedCoin", 1);
    return pd;
}

TEST(PondFeeding, AWholePaidFeedWithFourTadpoles) {
    auto pd = ReadyToFeed(4, 4);
    pd->Load();
    game::PondManager& pond = *pd->pond;
    ASSERT_TRUE(pond.hungry);  // "Mission" 4 makes feeding due at once
    EXPECT_EQ(Label(*pd, "/Feed/Amount"), "20");
    EXPECT_EQ(pond.payAmountInt, 20);

    pd->TapObject(pd->Find("/Feed/Button"));
    EXPECT_EQ(pd->tw.store.GetInt("CoinCount"), 80);
    EXPECT_EQ(Label(*pd, "/Hud/CoinText"), "80");
    EXPECT_EQ(Label(*pd, "/Feed/Amount"), "0/100");
    ASSERT_TRUE(pd->Find("/FeedSpace").activeSelf());

    const char* progress[] = {"20/100", "40/100", "60/100", "80/100", "100/100"};
    for (int drop = 0; drop < 5; ++drop) {
        pd->TapAt({-1.5f + 0.5f * float(drop), -1.8f});
        EXPECT_EQ(Label(*pd, "/Feed/Amount"), progress[drop]) << drop;
        if (drop == 0) {
            // A second drop within 2 s is ignored, and the tadpoles rush to the food.
            pd->tw.Run(1);
            EXPECT_TRUE(pond.SriptOfClones[0]->disableHit);
            pd->TapAt({0.5f, -1.8f});
            EXPECT_EQ(Label(*pd, "/Feed/Amount"), "20/100");
        }
        if (drop < 4) pd->tw.RunSeconds(2.05);
    }
    // The whole outcome is saved at the completing drop; only the show waits 1.2 s.
    eng::Store& saved = pd->tw.store;
    const uint64_t dropped = pd->now;
    EXPECT_EQ(saved.GetInt("Mission"), 6);
    EXPECT_EQ(saved.GetInt("NumberOfFeed"), 1);
    EXPECT_EQ(saved.GetInt("FirstFeed"), 2);
    EXPECT_EQ(saved.GetInt("CollectedCoin"), 0);
    EXPECT_EQ(pd->tw.shared.feedAmountInt, 0);
    ASSERT_EQ(pond.comments.size(), 6u);
    EXPECT_EQ(pond.comments[0], "Yummy :)");
    EXPECT_EQ(saved.GetInt("FreeTadExpCode"), 1110);     // slot 0 cleared by its level-up, 1-3 gained one
    EXPECT_EQ(saved.GetInt("FreeTadLevelCode"), 1112);   // slot 0 reached level 2
    EXPECT_EQ(saved.GetText("StartTime"), game::FormatTicks(dropped));
    pd->now += 5 * PondDriver::kSecond;
    pd->tw.RunSeconds(1.1);
    EXPECT_TRUE(pond.hungry);
    EXPECT_EQ(pond.SriptOfClones[0]->grow, 0);
    pd->tw.RunSeconds(0.15);
    EXPECT_EQ(saved.GetText("StartTime"), game::FormatTicks(dropped));
    EXPECT_EQ(saved.GetInt("FreeTadExpCode"), 1110);
    EXPECT_FALSE(pond.hungry);
    EXPECT_EQ(Label(*pd, "/Feed/Caption"), "Next feeding in");
    EXPECT_FALSE(pd->Find("/FeedSpace").activeSelf());

    // Slot 0 swells to 0.21 and settles at 0.16.
    game::Swim& grown = *pond.SriptOfClones[0];
    EXPECT_EQ(grown.grow, 1);
    EXPECT_NEAR(grown.growSize, 0.21f, 1e-6);
    EXPECT_TRUE(grown.shineAnim->activeSelf());
    ASSERT_TRUE(pd->RunUntil([&] { return grown.grow == 0; }, 120));
    EXPECT_NEAR(grown.object().localScale().x, 0.16f, 1e-6);
    pd->tw.RunSeconds(2.0);
    EXPECT_FALSE(grown.shineAnim->activeSelf());
}

// Whatever follows the completing drop at once, the pond keeps the feed: the
// play button's run, or the leave box (the game ends with no further frame).
TEST(PondFeeding, LeavingRightAfterTheCompletingDropKeepsTheFeed) {
    for (bool play : {true, false}) {
        SCOPED_TRACE(play ? "play button" : "leave box");
        auto pd = ReadyToFeed(2, 9);
        pd->tw.store.SetInt("NumberOfFeed", 7);
        pd->tw.store.SetText("StartTime", game::FormatTicks(pd->now - 40000 * PondDriver::kSecond));
        pd->tw.shared.chosePlace = true;  // the play button starts a run
        pd->Load();
        ASSERT_TRUE(pd->pond->hungry);
        ASSERT_TRUE(pd->FeedUpToTheLastDrop());
        const uint64_t dropped = pd->now;
        if (play) {
            pd->TapObject(pd->Find("/PlayButton"));
            ASSERT_TRUE(pd->RunUntil([&] { return pd->tw.world.sceneNumber() == 2; }, 60));
        } else {
            pd->tw.Back();
            pd->TapObject(pd->Find("/ExitGame/Yes"));
            ASSERT_TRUE(pd->tw.world.quitRequested());
        }
        eng::Store& saved = pd->tw.store;
        EXPECT_EQ(saved.GetInt("FreeTadExpCode"), 10);    // slot 0 cleared by its level-up, slot 1 gained one
        EXPECT_EQ(saved.GetInt("FreeTadLevelCode"), 12);  // slot 0 reached level 2
        EXPECT_EQ(saved.GetText("StartTime"), game::FormatTicks(dropped));
        EXPECT_EQ(saved.GetInt("NumberOfFeed"), 8);
        EXPECT_EQ(saved.GetInt("CollectedCoin"), 0);

        // Back in the pond: not hungry again, the grown tadpole at level 2.
        pd->now += 10 * PondDriver::kSecond;
        pd->Load();
        pd->tw.Run(2);
        EXPECT_FALSE(pd->pond->hungry);
        EXPECT_FALSE(pd->Find("/CoinBox00").activeSelf());
        EXPECT_EQ(pd->pond->SriptOfClones[0]->level, 2);
        EXPECT_EQ(Label(*pd, "/Feed/Timer"), "1h 39m 50s");  // 3600 + 1200 x 2, less 10 s
    }
}

TEST(PondFeeding, TooFewCoinsTurnTheCounterRed) {
    auto pd = StartPond({{"Mission", 4}, {"CoinCount", 4}, {"CollectedCoin", 1}});
    pd->TapObject(pd->Find("/Feed/Button"));
    EXPECT_EQ(pd->tw.store.GetInt("CoinCount"), 4);
    EXPECT_EQ(pd->Find("/Hud/CoinText").Get<eng::TextLabel>()->color, game::kPriceRedOnDark);
    EXPECT_FALSE(pd->Find("/FeedSpace").activeSelf());
    EXPECT_TRUE(pd->Find("/Feed/Button").activeSelf());
}

}  // namespace
