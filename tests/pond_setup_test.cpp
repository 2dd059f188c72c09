// The pond's set-up through the real scene: first start, the catch comments and
// the tutorial steps, the meadow, the place chooser and the chosen character.
#include <gtest/gtest.h>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/progress/TimeStamp.h"
#include "game/shell/PlayButton.h"
#include "game/shell/Preloader.h"
#include "tests/support/PondDriver.h"

namespace {

using testing_support::PondDriver;
using testing_support::StartPond;
using Texts = std::vector<std::string>;

TEST(PondSetUp, FirstStartWelcomesWithOneTadpoleAndStartsTheClock) {
    // An absent key, 0 and 1 must all lead to the same first start and end at mission 2.
    for (int32_t mission : {-1, 0, 1}) {  // -1: the key is absent
        auto pd = std::make_unique<PondDriver>();
        // The save is filled before loading because the pond's set-up reads it then.
        if (mission >= 0) pd->tw.store.SetInt("Mission", mission);
        pd->Load(1, true);
        eng::Store& saved = pd->tw.store;
        EXPECT_EQ(saved.GetInt("Mission"), 2);
        // Compared with the driver's own clock through the game's formatter, so the saved text has
        // to match to the tick.
        EXPECT_EQ(saved.GetText("StartTime"), game::FormatTicks(pd->now));
        EXPECT_EQ(saved.GetInt("Index"), 1);
        EXPECT_EQ(pd->pond->comments,
                  (Texts{"Hi there, welcome to Mirefen!", "Here's your pond.", "It looks a bit empty huh?",
                         "No worries, let's go and find some tadpoles.", "Hit that play button and follow me!"}));
        EXPECT_EQ(pd->pond->numOfTadpoles, 1);
        ASSERT_EQ(pd->pond->activeClones.size(), 1u);
        game::Swim* swim = pd->pond->SriptOfClones[0].get();
        EXPECT_EQ(swim->index, 1);
        EXPECT_EQ(swim->level, 1);
        // The splash holds the frog back for 8 s; the splash itself goes after 10 s.
        EXPECT_TRUE(pd->Find("/Splash").activeSelf());
        // The three runs stop at 7.9, 8.1 and 10.1 s, just either side of the frog's 8 s and just
        // past the splash's 10 s.
        pd->tw.RunSeconds(7.9);
        EXPECT_FALSE(pd->Find("/Frog").activeSelf());
        pd->tw.RunSeconds(0.2);
        EXPECT_TRUE(pd->Find("/Frog").activeSelf());
        pd->tw.RunSeconds(2.0);
        EXPECT_FALSE(pd->Find("/Splash").activeSelf());
    }
}

// Each case starts the pond with a tutorial step and a pending catch, then checks the step
// afterwards and the comments queued.
TEST(PondSetUp, CatchCommentsFollowTheTutorialStep) {
    struct Case {
        const char* what;
        int32_t mission, caught;
        int32_t missionAfter;
        size_t comments;
        // Null when the case queues a single comment, so there is no second one to compare.
        const char* second;  // the comment after "Yay! ..."
    };
    // The first and last cases share step 3 and differ in the tadpole caught. Number 2 moves the
    // step to 4 with three comments, while number 1, already owned, leaves it at 3 with one.
    const Case cases[] = {
        {"first catch", 3, 2, 4, 3, "Oh look! It's Feeding Time."},
        {"star-hunt catch", 8, 2, 9, 7, "There are a total of 17 tadpoles lost in Mirefen."},
        {"later catch", 9, 2, 9, 1, nullptr},
        {"duplicate while feeding time waits", 3, 1, 3, 1, nullptr},
    };
    for (const Case& c : cases) {
        auto pd = StartPond({{"Mission", c.mission}, {"CaughtIndex", c.caught}});
        EXPECT_EQ(pd->tw.store.GetInt("Mission"), c.missionAfter) << c.what;
        // The catch is used up by the load. Left in place, it would be announced again on the next
        // visit.
        EXPECT_EQ(pd->tw.store.GetInt("CaughtIndex"), -1) << c.what;
        // Fatal, since the second comment is read by index just below.
        ASSERT_EQ(pd->pond->comments.size(), c.comments) << c.what;
        if (c.second) {
            EXPECT_EQ(pd->pond->comments[1], c.second) << c.what;
        }
        // The frog comes at once (no splash) and shows the first comment.
        EXPECT_TRUE(pd->PageAllComments()) << c.what;
    }
}

// The value that a handled catch leaves behind must queue no comment and keep the frog hidden.
TEST(PondSetUp, CaughtIndexMinusOnePendsNothing) {
    auto pd = StartPond({{"Mission", 5}, {"CaughtIndex", -1}});
    EXPECT_TRUE(pd->pond->comments.empty());
    EXPECT_FALSE(pd->pond->turnOnComment);
    EXPECT_FALSE(pd->Find("/Frog").activeSelf());
}


TEST(PondSetUp, FifteenTadpolesOpenTheMeadowOnce) {
    // The two sides of the threshold: 14 must change nothing and 15 must open the meadow.
    for (int n : {14, 15}) {
        auto pd = std::make_unique<PondDriver>();
        pd->SaveKinds(n);
        pd->tw.store.SetInt("Mission", 9);
        // Marks the place chooser as already offered, so a changed play button can come from the
        // unlocking alone.
        pd->tw.shared.chosePlace = true;
        pd->Load();
        bool open = n >= 15;
        EXPECT_EQ(pd->pond->numOfTadpoles, n);
        // Tests that the key exists, not its value: with 14 tadpoles it must not be written at
        // all.
        EXPECT_EQ(pd->tw.store.Has("MeadowUnlocked"), open) << n;
        EXPECT_EQ(pd->Find("/Meadow/Trigger").Get<eng::Collider>()->enabled, open) << n;
        EXPECT_EQ(pd->Find("/Meadow/Lock").activeSelf(), !open) << n;
        // On the load that opens it, the play button becomes the place chooser
        // even though the chooser was already offered in this launch.
        eng::Object& play = pd->Find("/PlayButton");
        EXPECT_EQ(play.tag, open ? "ChoosePlace" : "Untagged") << n;
        // Becoming the chooser means losing the PlayButton component as well as taking the new
        // tag.
        EXPECT_EQ(play.Get<game::PlayButton>() == nullptr, open) << n;
        EXPECT_FALSE(pd->Find("/Meadow/Unlocked").activeSelf());
        // The notice is delayed: it is hidden straight after loading and has to be up 0.35 s
        // later.
        pd->tw.RunSeconds(0.35);
        EXPECT_EQ(pd->Find("/Meadow/Unlocked").activeSelf(), open) << n;
    }
    // The next visit keeps the meadow open without a second notice.
    auto pd = std::make_unique<PondDriver>();
    pd->SaveKinds(15);
    pd->tw.store.SetInt("MeadowUnlocked", 1);
    pd->tw.shared.chosePlace = true;
    pd->Load();
    EXPECT_TRUE(pd->Find("/Meadow/Trigger").Get<eng::Collider>()->enabled);
    // With the unlocking already saved, the play button keeps its normal job.
    EXPECT_NE(pd->Find("/PlayButton").Get<game::PlayButton>(), nullptr);
}

TEST(PondSetUp, PlaceholderIndexMovesUpAndMarksTheChosenCharacter) {
    // Saved indexes 0 and 10 are placeholders and move up by one to 1 and 11. 13 is a real
    // character and stays.
    for (auto [saved, expect] : {std::pair{0, 1}, std::pair{10, 11}, std::pair{13, 13}}) {
        auto pd = StartPond({{"Index", saved}, {"Mission", 5}});
        EXPECT_EQ(pd->tw.store.GetInt("Index"), expect);
        char path[64];
        // The menu names carry two digits, so index 1 is looked up as Character01.
        std::snprintf(path, sizeof path, "/CharacterMenu/Strip/Character%02d", expect);
        eng::Vec3 at = pd->Find(path).position(), marker = pd->Find("/CharacterMenu/Strip/SelectBox").position();
        EXPECT_NEAR(marker.x, at.x, 1e-4);
        EXPECT_NEAR(marker.y, at.y, 1e-4);
    }
}

TEST(PondSetUp, LevelLooksOfPlacedTadpoles) {
    struct Case {
        int32_t level;
        float scale, width;
        bool legs, trail;
    };
    // Size grows with level. Among these cases legs show from level 7, and at level 8 the trail is
    // switched off.
    const Case cases[] = {
        {1, 0.14f, 0.1f, false, true},  // the scene's own trail width
        {3, 0.18f, 0.137f, false, true},
        {7, 0.26f, 0.179f, true, true},
        {8, 0.32f, 0.179f, true, false},
    };
    for (const Case& c : cases) {
        int32_t first = c.level < 10 ? c.level : 9;
        auto pd = StartPond({{"FreeTadCode", 1}, {"FreeTadLevelCode", first}, {"Mission", 5}});
        eng::Object& t = *pd->pond->activeClones[0];
        EXPECT_NEAR(t.localScale().x, c.scale, 1e-5) << c.level;
        EXPECT_EQ(pd->Find(t.Path() + "/Look/Leg1").activeSelf(), c.legs) << c.level;
        eng::Object& trail = pd->Find(t.Path() + "/Look/Trail");
        EXPECT_EQ(trail.activeSelf(), c.trail) << c.level;
        // The width is checked at level 8 too, where the trail object is inactive but keeps the
        // 0.179 of level 7.
        EXPECT_NEAR(trail.Get<eng::Trail>()->startWidth, c.width, 1e-5) << c.level;
    }
}

TEST(PondSetUp, NegativeCoinsAreRepairedAndCountersShown) {
    // A balance of -40 must become 0 both in the save and on screen, while the valid coral count
    // passes through unchanged.
    auto pd = StartPond({{"CoinCount", -40}, {"CoralCount", 300}, {"Mission", 5}});
    EXPECT_EQ(pd->tw.store.GetInt("CoinCount"), 0);
    EXPECT_EQ(pd->Find("/Hud/CoinText").Get<eng::TextLabel>()->text, "0");
    EXPECT_EQ(pd->Find("/Hud/CoralText").Get<eng::TextLabel>()->text, "300");
}

}  // namespace
