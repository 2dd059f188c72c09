// Rewarded videos through the services object: a revive or a star for a video
// watched to the end, nothing for one skipped, failed or not ready, nothing
// outside a run, and a game that stands still while the clip plays.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/services/VideoClip.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"
#include "game/shell/Preloader.h"
#include "tests/support/ServicedWorld.h"

namespace {

using eng::Object;
using eng::VideoMode;
using game::ManagerGame;
using testing_support::ServicedWorld;
namespace keys = game::keys;

// A run lost near its planned star, with the plain revive prompt faded in.
ManagerGame& LostWithThePromptUp(ServicedWorld& sw) {
    ManagerGame& m = sw.StartUpAndRun();
    // Moves the planned star to five points ahead of the score, so the loss counts as near it
    // whatever the seed had planned. This has to come before Lose.
    m.starPos = m.score + 5;
    // Throws because gtest's ASSERT macros need a function that returns void.
    if (!sw.run->WaitLaunchable()) throw std::logic_error("the run never became launchable");
    sw.run->Lose();
    // Waits at most 120 frames, two seconds of fixed steps. The button is checked as well, since
    // the flag alone does not prove that the prompt came up.
    if (!sw.run->RunUntil([&] { return !m.reviveOrNot; }, 120) || !m.reviveButton->activeSelf())
        throw std::logic_error("no revive prompt");
    return m;
}

Object& WatchButton(ServicedWorld& sw) { return *sw.world().FindPath("/Camera/NormalRevive/Video"); }

enum class Ending { WatchToTheEnd, TapSkip, BackKey };

// Needs the clip to be open already; callers tap a video button first.
void Play(ServicedWorld& sw, Ending ending) {
    sw.run->tw.Run(1);  // the clip ignores the frame it opened in
    switch (ending) {
        // The extra half second covers the ignored first frame and the rounding to whole frames.
        case Ending::WatchToTheEnd: sw.run->tw.RunSeconds(eng::VideoClip::kLength + 0.5); break;
        case Ending::TapSkip: sw.run->TapObject(*sw.world().FindPath("/VideoClip/Skip")); break;
        case Ending::BackKey: sw.Back(); break;
    }
    sw.run->tw.Run(2);  // the result arrives at the start of the next frame
}

TEST(Video, ARevivePromptsVideoRevivesOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        VideoMode mode;
        Ending ending;
        bool revived;
    };
    // The failed case waits as long as the finished one, so the video mode is all that separates
    // them.
    const Case cases[] = {
        {"finished", VideoMode::Ready, Ending::WatchToTheEnd, true},
        {"skipped", VideoMode::Ready, Ending::TapSkip, false},
        {"skipped by the back key", VideoMode::Ready, Ending::BackKey, false},
        {"failed", VideoMode::Fail, Ending::WatchToTheEnd, false},
    };
    for (const Case& c : cases) {
        // A new world per case, so a revive in one cannot leak into the next.
        ServicedWorld sw(c.mode);
        ManagerGame& m = LostWithThePromptUp(sw);
        Object& watch = WatchButton(sw);
        sw.run->TapObject(watch);
        EXPECT_FALSE(watch.activeSelf()) << c.name << ": the button hides while the video plays";
        ASSERT_NE(sw.world().modal(), nullptr) << c.name;
        EXPECT_FALSE(sw.preloader().forStar);
        Play(sw, c.ending);
        EXPECT_EQ(sw.world().modal(), nullptr) << c.name;
        EXPECT_EQ(m.revived, c.revived) << c.name;
        EXPECT_TRUE(watch.activeSelf()) << c.name << ": the button comes back";
        EXPECT_EQ(m.reviveButton->activeSelf(), !c.revived) << c.name << ": the prompt stays unless revived";
    }
}

TEST(Video, TheGameStandsStillWhileTheClipPlays) {
    ServicedWorld sw;
    ManagerGame& m = LostWithThePromptUp(sw);
    sw.run->TapObject(WatchButton(sw));
    // Read after the tap, when the clip is already open, so both values can be compared exactly.
    double time = sw.world().time();
    eng::Vec3 rocket = m.rocket->position();
    sw.run->tw.RunSeconds(2.0);
    EXPECT_EQ(sw.world().time(), time) << "no routine time passes under the clip";
    EXPECT_EQ(m.rocket->position(), rocket);
    sw.run->TapObject(*m.reviveButton);  // a tap on the game under the clip does nothing
    EXPECT_FALSE(m.revived);
}

TEST(Video, NoVideoReadyShowsTheErrorAndLeavesTheButton) {
    ServicedWorld sw(VideoMode::Unready);
    ManagerGame& m = LostWithThePromptUp(sw);
    // Hidden beforehand, so the tap must be what shows it.
    ASSERT_FALSE(m.adsErrorMsg->object().activeSelf());
    sw.run->TapObject(WatchButton(sw));
    EXPECT_TRUE(m.adsErrorMsg->object().activeSelf());
    EXPECT_TRUE(WatchButton(sw).activeSelf());
    EXPECT_EQ(sw.world().modal(), nullptr);
    // The same two frames Play allows for a result, in case a revive came late.
    sw.run->tw.Run(2);
    EXPECT_FALSE(m.revived);
}

TEST(Video, TheStarVideoGivesAStarNotARevive) {
    ServicedWorld sw;
    ManagerGame& m = sw.StartUpAndRun();
    sw.store().SetInt(keys::PurpleStar, 2);
    // Far ahead of a run that has just begun, so the loss leads to the end window and not to the
    // revive prompt.
    m.starPos = 100;
    sw.run->Lose();
    // The star offer sits in the end window, so the tap waits for goDown to reach 2, for at most
    // 240 frames or four seconds.
    ASSERT_TRUE(sw.run->RunUntil([&] { return m.goDown == 2; }, 240));
    m.watchForStarBox->SetActive(true);  // offered one end in eight
    Object& button = *sw.world().FindPath("/EndWindow/StarOffer/Button");
    sw.run->TapObject(button);
    // This flag tells the two rewards apart; a revive's video leaves it false.
    EXPECT_TRUE(sw.preloader().forStar);
    Play(sw, Ending::WatchToTheEnd);
    EXPECT_EQ(sw.store().GetInt(keys::PurpleStar), 3);
    EXPECT_TRUE(m.gotTheStarBox->activeSelf());
    EXPECT_FALSE(m.revived);
}

TEST(Video, AVideoButtonOutsideARunDoesNothing) {
    ServicedWorld sw;
    sw.StartUp();
    // Only scene 0 has been loaded, so the button is made by hand. Its collider covers the origin,
    // where the tap lands.
    Object& button = sw.world().CreateObject("Stray");
    button.tag = "WatchAds";
    button.SetLayer(50);
    button.Add<eng::Collider>().radius = 0.5f;
    sw.run->tw.TapAt({0, 0});
    // A button that had started a video would be hidden now.
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(sw.world().modal(), nullptr);
    EXPECT_FALSE(sw.preloader().adButton);
}

TEST(Video, TheBotWatchesAVideoForAReviveWhenItCannotPay) {
    for (bool canPay : {false, true}) {
        ServicedWorld sw;
        // A revive costs 40 here. With 100 coins the bot pays and keeps 60; with 10 it has to
        // watch the clip and keeps its 10.
        sw.store().SetInt(keys::ReviveCoin, 40);
        sw.store().SetInt(keys::CoinCount, canPay ? 100 : 10);
        ManagerGame& m = LostWithThePromptUp(sw);
        Autoplay bot;
        bot.watchVideos = true;
        bool clipSeen = false;
        // At most 480 frames, eight seconds, which must hold the bot's taps and the whole clip.
        for (int frame = 0; frame < 60 * 8 && !m.revived; ++frame) {
            eng::InputState in;
            bot.Drive(sw.world(), in);
            sw.world().Frame(in, 0.0);
            // Latched, because the clip has closed again by the time the revive ends the loop.
            clipSeen = clipSeen || sw.world().modal() != nullptr;
        }
        EXPECT_TRUE(m.revived) << (canPay ? "paid" : "watched");
        EXPECT_EQ(clipSeen, !canPay);
        EXPECT_EQ(sw.store().GetInt(keys::CoinCount), canPay ? 60 : 10);
    }
}

}  // namespace
