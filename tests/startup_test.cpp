// Scene 0 and its services object: the start-up steps on the saves a player may
// bring, the leaderboard reports and the leaderboard button.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"
#include "game/shell/LeaderboardIds.h"
#include "game/shell/Preloader.h"
#include "tests/support/ServicedWorld.h"

namespace {

using game::Preloader;
using testing_support::ServicedWorld;
namespace keys = game::keys;

// Gives -1 for a player with no entry, which cannot be mistaken for a value these tests report.
int64_t Best(ServicedWorld& sw, const char* board, const std::string& player = "tester") {
    for (const eng::BoardEntry& e : sw.book->Entries(board))
        if (e.player == player) return e.value;
    return -1;
}

// A button in the current scene with a tag the services object watches.
eng::Object& Button(ServicedWorld& sw, const char* tag) {
    // The button stays where it is created, so a tap at the origin hits its collider. The tag is
    // what matters to the services object; the name only tells buttons apart.
    eng::Object& button = sw.world().CreateObject(std::string(tag) + "Button");
    button.tag = tag;
    button.SetLayer(50);
    button.Add<eng::Collider>().radius = 0.5f;
    return button;
}

TEST(StartUp, AFirstLaunchWritesTheHuntRowsAndThePlaceThenAsksForThePond) {
    std::set<std::vector<int32_t>> rows;
    // Each seed gets a world with an empty store, so every pass is a first launch. The seeds are
    // fixed, which makes the result repeatable; with five equally likely rows, 40 draws would miss
    // one in fewer than 1 of 1000 such sets.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        ServicedWorld sw;
        sw.StartUp(seed);
        eng::MemoryStore& s = sw.store();
        EXPECT_EQ(s.GetInt(keys::CollectedJapanTadpole), 1);
        EXPECT_EQ(s.GetInt(keys::PlaceIndex), 1);
        // Has tells a key that was never written from one that was written as zero.
        EXPECT_FALSE(s.Has(keys::CoinCount)) << "nothing else is written on a first start";
        EXPECT_FALSE(s.Has(keys::TurtleCode));
        rows.insert({s.GetInt(keys::FirstJapanIndex), s.GetInt(keys::SecJapanIndex), s.GetInt(keys::ThirdJapanIndex),
                     s.GetInt(keys::FourthJapanIndex)});
        EXPECT_EQ(sw.world().sceneNumber(), 1);
        EXPECT_FALSE(sw.world().log().Mentions("no scene"));
        EXPECT_EQ(sw.world().targetFrameRate, 60);
    }
    // Comparing whole sets checks both directions: a row that is never drawn fails, and so does a
    // mix of values that is not in the table.
    std::set<std::vector<int32_t>> table;
    for (const auto& row : Preloader::kHuntRows) table.insert({row[0], row[1], row[2], row[3]});
    EXPECT_EQ(rows, table) << "every draw from 0 to 4 picks its own row, and nothing else is drawn";
}

TEST(StartUp, ARelaunchKeepsTheHuntRowsThePlaceAndTheCoins) {
    ServicedWorld sw;
    eng::MemoryStore& s = sw.store();
    // The collected count and the place differ from the 1 that a first launch writes to both, so
    // start-up overwriting either would show.
    for (auto [key, value] : std::vector<std::pair<const char*, int32_t>>{{keys::CollectedJapanTadpole, 3},
                                                                         {keys::FirstJapanIndex, 5},
                                                                         {keys::SecJapanIndex, 2},
                                                                         {keys::ThirdJapanIndex, 4},
                                                                         {keys::FourthJapanIndex, 3},
                                                                         {keys::PlaceIndex, 2},
                                                                         {keys::CoinCount, 120}})
        s.SetInt(key, value);
    sw.StartUp();
    EXPECT_EQ(s.GetInt(keys::CollectedJapanTadpole), 3);
    EXPECT_EQ(s.GetInt(keys::FirstJapanIndex), 5);
    EXPECT_EQ(s.GetInt(keys::SecJapanIndex), 2);
    EXPECT_EQ(s.GetInt(keys::ThirdJapanIndex), 4);
    EXPECT_EQ(s.GetInt(keys::FourthJapanIndex), 3);
    EXPECT_EQ(s.GetInt(keys::PlaceIndex), 2);
    EXPECT_EQ(s.GetInt(keys::CoinCount), 120);
}

TEST(StartUp, ANegativeCoinCountBecomesZero) {
    ServicedWorld sw;
    // Only a stored value is corrected. On a first launch the coin key stays absent, as the first
    // test checks.
    sw.store().SetInt(keys::CoinCount, -5);
    sw.StartUp();
    EXPECT_EQ(sw.store().GetInt(keys::CoinCount), 0);
}

TEST(StartUp, TheTurtleCodeBecomesTheTurtleFlagsAndTheirCount) {
    struct Case {
        // An absent code is a case of its own, apart from a stored 0: the key is then not written
        // at all.
        std::optional<int32_t> code;
        std::set<int> owned;
    };
    // The code is read as decimal digits from the right, where a 1 in place n means turtle n is
    // owned. So 10101 gives turtles 1, 3 and 5, and 110 gives 2 and 3.
    const Case cases[] = {
        {10101, {1, 3, 5}},      {10000001, {1, 8}},       {0, {}},  {std::nullopt, {}},
        {11111111, {1, 2, 3, 4, 5, 6, 7, 8}}, {110, {2, 3}}, {-40, {}},  // a damaged save: no turtles, no fault
    };
    for (const Case& c : cases) {
        ServicedWorld sw;
        if (c.code) sw.store().SetInt(keys::TurtleCode, *c.code);
        sw.StartUp();
        // The flags are separate fields, gathered here in order so that turtle n is at index n -
        // 1.
        const bool flags[] = {sw.shared().turtle1, sw.shared().turtle2, sw.shared().turtle3, sw.shared().turtle4,
                              sw.shared().turtle5, sw.shared().turtle6, sw.shared().turtle7, sw.shared().turtle8};
        std::set<int> owned;
        for (int n = 1; n <= 8; ++n)
            if (flags[n - 1]) owned.insert(n);
        EXPECT_EQ(owned, c.owned) << (c.code ? std::to_string(*c.code) : "absent");
        // The count is stored apart from the flags and must agree with them, including 0 for the
        // negative code.
        EXPECT_EQ(sw.shared().turtleNum, int32_t(c.owned.size()));
    }
}

TEST(StartUp, TheServicesObjectSurvivesEverySceneLoad) {
    ServicedWorld sw;
    game::ManagerGame& man = sw.StartUpAndRun();
    EXPECT_EQ(sw.preloader().man.get(), &man) << "the run stores itself in the services object";
    sw.run->Reload();
    // Compared with the run's current manager and not with the reference taken above, which
    // belongs to the run before the reload.
    EXPECT_EQ(sw.preloader().man.get(), sw.run->man);
    EXPECT_EQ(sw.world().FindPath("/Preloader"), &sw.preloader().object());
}

// ============================================================ reports

TEST(StartUp, ReportsBeforeTheSignInCompletesAreDroppedAndTheirFlagsCleared) {
    // All three requests are raised before start-up, so they are handled in the frame in which the
    // sign-in is still under way. They are not kept for later: a report that should arrive has to
    // be requested again after the sign-in.
    ServicedWorld sw;
    sw.store().SetInt(keys::Highest, 50);
    sw.shared().activeIndexes = {1, 2};
    sw.shared().setUpIndex = sw.shared().setUpHighscore = sw.shared().sendTurtleCount = true;
    sw.StartUp();  // sign-in starts in this frame and completes at the next
    EXPECT_FALSE(sw.shared().setUpIndex || sw.shared().setUpHighscore || sw.shared().sendTurtleCount);
    for (const char* board : {"tadpoles", "highscore", "turtles"}) EXPECT_TRUE(sw.book->Entries(board).empty()) << board;
    sw.run->tw.Run(1);
    EXPECT_TRUE(sw.services->SignedIn());
}

TEST(StartUp, TheThreeRequestsReportTheirValuesAndTheBoardsKeepTheBest) {
    ServicedWorld sw;
    // The digits 101 stand for turtles 1 and 3, hence the 2 expected on the turtles board.
    sw.store().SetInt(keys::TurtleCode, 101);
    sw.StartUpAndRun();  // signed in during the run's first frame
    // Stored only after start-up, so the report has to read the value when it is requested and not
    // one remembered from launch.
    sw.store().SetInt(keys::Highest, 50);
    sw.shared().activeIndexes = {3, -1, 7, -1};
    sw.shared().setUpIndex = sw.shared().setUpHighscore = sw.shared().sendTurtleCount = true;
    sw.run->tw.Run(1);
    EXPECT_EQ(Best(sw, "tadpoles"), 2) << "the slots that are not -1";
    EXPECT_EQ(Best(sw, "highscore"), 50);
    EXPECT_EQ(Best(sw, "turtles"), 2);
    // The counter is back at zero after the report, so the next one does not add to this count.
    EXPECT_EQ(sw.preloader().numOfTadpoles, 0);
    EXPECT_FALSE(sw.shared().setUpIndex || sw.shared().setUpHighscore || sw.shared().sendTurtleCount);

    // The saved value itself drops to 20 and is reported as such. It is the board that holds on to
    // 50, and it keeps a single entry for the player instead of adding a second.
    sw.store().SetInt(keys::Highest, 20);  // a lower value never lowers a best
    sw.shared().setUpHighscore = true;
    sw.run->tw.Run(1);
    EXPECT_EQ(Best(sw, "highscore"), 50);
    ASSERT_EQ(sw.book->Entries("highscore").size(), 1u);
}

// ============================================================ the boards screen

TEST(StartUp, TheEndWindowsLeaderboardButtonShowsTheBoardsUntilATapOrBack) {
    ServicedWorld sw;
    game::ManagerGame& m = sw.StartUpAndRun();
    m.starPos = 100;
    sw.run->Lose();
    // The button belongs to the end window, so the test waits for the window's move to reach this
    // state before tapping, and fails if that does not happen within the limit.
    ASSERT_TRUE(sw.run->RunUntil([&] { return m.goDown == 2; }, 240));
    eng::Object& button = *sw.world().FindPath("/EndWindow/Leaderboard");
    sw.run->TapObject(button);
    ASSERT_NE(sw.world().modal(), nullptr);
    // One more frame is run without input, so that a screen reacting late to its own opening tap
    // would be caught.
    sw.run->tw.Run(1);
    EXPECT_NE(sw.world().modal(), nullptr) << "the tap that opened it does not close it";
    eng::Vec3 view = sw.run->View();
    // Placed relative to the current view, because the tap is given in world coordinates.
    sw.run->tw.TapAt({view.x + 2, view.y + 3});
    sw.run->tw.Run(1);
    EXPECT_EQ(sw.world().modal(), nullptr);
    // The screen's object must be gone as well, not just released as the modal one.
    EXPECT_EQ(sw.world().FindPath("/Leaderboards"), nullptr);

    sw.run->TapObject(button);
    sw.run->tw.Run(1);
    sw.Back();
    sw.run->tw.Run(1);
    EXPECT_EQ(sw.world().modal(), nullptr) << "the back key closes it too";
    EXPECT_EQ(sw.world().sceneNumber(), 2) << "and does not reach the run, which would go home";
}

TEST(StartUp, TheLeaderboardButtonBeforeSignInStartsASignInAndShowsNothing) {
    ServicedWorld sw;
    sw.world().LoadScene(0);
    // Added before the first frame runs, so that start-up and the tap fall in the same frame.
    Button(sw, "Leaderboard");
    sw.run->tw.TapAt({0, 0});  // the start-up's frame: its sign-in has not completed
    EXPECT_EQ(sw.world().modal(), nullptr);
    // The sign-in completes one frame after it starts, so a single frame is enough here.
    sw.run->tw.Run(1);
    EXPECT_TRUE(sw.services->SignedIn());
}

TEST(StartUp, TheBoardsScreenListsEachBoardBestFirstWithThePlayersPlace) {
    ServicedWorld sw;
    std::string error;
    // Only this board gets entries, which leaves the player without a place on the others for the
    // last check.
    for (auto [player, value] : std::vector<std::pair<const char*, int64_t>>{{"ann", 90}, {"tester", 40}, {"bo", 10}})
        ASSERT_TRUE(sw.book->Keep("highscore", player, value, error));
    sw.StartUpAndRun();
    sw.services->ShowLeaderboards();
    std::vector<std::string> texts;
    // A std::function, because the lambda has to call itself by name. It walks the whole tree, so
    // the check does not depend on how the screen nests its labels.
    std::function<void(const eng::Object&)> collect = [&](const eng::Object& o) {
        if (auto* label = o.Get<eng::TextLabel>()) texts.push_back(label->text);
        for (const eng::Object* child : o.children()) collect(*child);
    };
    ASSERT_NE(sw.world().FindPath("/Leaderboards"), nullptr);
    collect(*sw.world().FindPath("/Leaderboards"));
    // Matches a label's entire text, so the two spaces after each place number are part of what is
    // expected.
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("Best score"));
    EXPECT_TRUE(has("1.  ann") && has("2.  tester") && has("3.  bo"));
    EXPECT_TRUE(has("Your place: 2 of 3"));
    EXPECT_TRUE(has("You are not on this board yet")) << "the boards the player has no entry on";
}

}  // namespace
