// Shared boards on a real redis-server started on a loopback port: bests kept
// and never lowered, reports held while the server is down (also across a
// relaunch) and delivered when it is back, frames that never wait on it, and a
// password that is used but never shown.
#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Components.h"
#include "engine/services/RedisClient.h"
#include "engine/services/SharedServices.h"
#include "game/shell/LeaderboardIds.h"
#include "tests/support/BoardsPlayer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::OnServer;
using testing_support::RedisServer;
using Player = testing_support::BoardsPlayer;

// Gtest builds a new fixture object for each test, so each has a server object of its own. The
// comparisons below match a whole board, entry for entry, and would break if another test's
// players were on it.
class SharedBoards : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // FAIL returns from SetUp, and after a fatal failure there gtest skips the test body, so
        // no test runs against a server that did not start.
        if (!server.Start(error)) FAIL() << error;
    }
    // Players are locals of the test bodies, so they are destroyed before this member is.
    RedisServer server;
};

TEST_F(SharedBoards, EachPlayersBestIsKeptAndNeverLowered) {
    Player ann("ann", server.Url()), bo("bo", server.Url());
    ann.Report(40);
    ann.Report(30);
    bo.Report(25);
    // Reports travel in the background. Reading the server before both players have settled could
    // find a board that is still empty or half filled.
    ASSERT_TRUE(ann.Settle() && bo.Settle());
    ann.Report(12);  // a later, lower report
    ASSERT_TRUE(ann.Settle());
    // The order counts too: 40 stands before 25, and neither ann's 30 nor her later 12 has
    // replaced the 40.
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 40}, {"bo", 25}}));
    EXPECT_EQ(ann.book->Entries("highscore"), (std::vector<eng::BoardEntry>{{"ann", 40}})) << "the device keeps its own too";
}

TEST_F(SharedBoards, AReportTheServerRefusesHoldsUpNoOther) {
    // Somebody else's string where the tadpoles board would be: ZADD on it fails.
    redisContext* other = redisConnect("127.0.0.1", server.port());
    ASSERT_TRUE(other != nullptr && other->err == 0);
    // KeyOf gives the key the client itself will use, so the string sits exactly where the ZADD
    // goes. Hiredis passes a %s value as one argument, spaces included.
    freeReplyObject(redisCommand(other, "SET %s %s", eng::RedisClient::KeyOf("tadpoles").c_str(), "not a board"));
    redisFree(other);

    Player ann("ann", server.Url());
    // The report bound to fail goes first, so the highscore can only arrive if the refused one
    // does not block those behind it.
    ann.Report(3, "tadpoles");
    ann.Report(40);
    // Delivered means the save's outbox has let the highscore report go: the server's
    // answer alone comes before its completion reaches the game thread.
    EXPECT_TRUE(ann.RunUntil([&] { return ann.book->Held().size() == 1; }))
        << "the highscore report behind the refused one went out";
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 40}}));
    // The count of one above does not tell which report stayed. This does: the 3 for tadpoles,
    // with its board and player intact.
    EXPECT_EQ(ann.book->Held(), (std::vector<eng::HeldReport>{{"tadpoles", "ann", 3}})) << "kept for a later launch";
}

TEST_F(SharedBoards, ReportsMadeWhileTheServerIsDownAreDeliveredWhenItIsBack) {
    Player ann("ann", server.Url());
    // Stopped before the first report, so neither of the two can slip through early.
    server.Stop();
    ann.Report(70);
    ann.Report(5, "turtles");
    ann.tw.Run(120);
    EXPECT_EQ(ann.book->Held().size(), 2u) << "held in the save meanwhile";
    std::string error;
    // Ann still has the URL taken before the stop, so the server must come back on the same port
    // for her to find it.
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_TRUE(ann.Settle());
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 70}}));
    EXPECT_EQ(OnServer(server, "turtles"), (std::vector<eng::BoardEntry>{{"ann", 5}}));
}

TEST_F(SharedBoards, ReportsHeldWhenTheGameQuitsGoOutAtTheNextLaunch) {
    // The process id keeps test processes running side by side off each other's save, and removing
    // a leftover file keeps an old report out of this run.
    fs::path save = fs::temp_directory_path() / ("mirefen-held-" + std::to_string(::getpid()) + ".db");
    fs::remove(save);
    server.Stop();
    {
        // The end of this block destroys the player, which plays the part of quitting. The save on
        // disk is what passes to the next block.
        Player ann("ann", server.Url(), save.string());
        ann.Report(33);
        ann.tw.Run(10);
    }
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    {
        // This player reports nothing itself, so a 33 on the server can only have come out of the
        // save.
        Player ann("ann", server.Url(), save.string());
        ASSERT_TRUE(ann.Settle());
    }
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 33}}));
    fs::remove(save);
}

TEST_F(SharedBoards, FramesRunOnWhileTheServerHangsOnAReport) {
    Player ann("ann", server.Url());
    ann.Report(1);
    // Without a first delivery, the pause could catch the courier still connecting instead of
    // waiting for a reply.
    ASSERT_TRUE(ann.Settle());  // connected
    server.Pause();
    ann.Report(90);
    int64_t before = ann.tw.world.frameCount();
    ann.tw.Run(300);
    EXPECT_EQ(ann.tw.world.frameCount(), before + 300);
    EXPECT_EQ(ann.services->courier().waiting(), 1u) << "the report was still on the wire through all those frames";
    server.Resume();
    ASSERT_TRUE(ann.Settle());
    EXPECT_EQ(OnServer(server, "highscore"), (std::vector<eng::BoardEntry>{{"ann", 90}}));
}

// Whether a label of the open world reads text.
bool Shows(Player& p, const std::string& text) {
    // The whole text must match, so a search for "1.  ann" needs both spaces and does not accept a
    // longer label. Objects without a TextLabel are passed over.
    for (auto& o : p.tw.world.objects())
        if (auto* label = o->Get<eng::TextLabel>(); label != nullptr && label->text == text) return true;
    return false;
}

TEST_F(SharedBoards, TheBoardsScreenOpensAtOnceAndFillsInWithTheServersBoards) {
    Player ann("ann", server.Url()), bo("bo", server.Url());
    ann.Report(3, "tadpoles");
    bo.Report(8, "tadpoles");
    // The server now has bo at 8 and ann at 3, while ann's device knows only her own score. Who
    // stands first therefore tells which board is on screen.
    ASSERT_TRUE(ann.Settle() && bo.Settle());
    server.Pause();
    ann.Report(4, "tadpoles");  // stuck on the wire, ahead of the fetch
    ann.services->ShowLeaderboards();
    // A single frame is all the screen gets, with the server paused, so what it shows now cannot
    // depend on a reply.
    ann.tw.Run(1);
    ASSERT_NE(ann.tw.world.FindPath("/Leaderboards"), nullptr) << "open at once, with what the device has";
    EXPECT_TRUE(Shows(ann, "1.  ann"));
    EXPECT_TRUE(Shows(ann, "Fetching the shared boards…"));
    server.Resume();
    // Even with ann's 4 delivered, bo's 8 leads, so this label appears only once the server's
    // board has been fetched.
    ASSERT_TRUE(ann.RunUntil([&] { return Shows(ann, "1.  bo"); }));
    EXPECT_FALSE(Shows(ann, "Fetching the shared boards…"));
    const auto& lists = ann.tw.world.FindPath("/Leaderboards/Card/Boards")->children();
    // The device's list must be gone when the server's takes its place; two children named "Shown"
    // would mean both are on screen.
    EXPECT_EQ(std::count_if(lists.begin(), lists.end(), [](const eng::Object* o) { return o->name == "Shown"; }), 1)
        << "one list, the server's";
}

TEST_F(SharedBoards, WhileTheServerCannotBeReachedTheScreenSaysItShowsTheDevicesOwnBests) {
    Player ann("ann", server.Url());
    ann.Report(3, "tadpoles");
    ASSERT_TRUE(ann.Settle());
    server.Stop();
    ann.services->ShowLeaderboards();
    ASSERT_TRUE(ann.RunUntil([&] { return Shows(ann, "The shared boards cannot be reached: your own bests"); }));
    EXPECT_TRUE(Shows(ann, "1.  ann"));
}

TEST(SharedBoardsPassword, IsUsedToSignInAndNeverShown) {
    // The password is given at construction, so this test makes its own server instead of using
    // the fixture's.
    RedisServer server("s3cret-Pa55");
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    {
        Player ann("ann", server.Url());
        ann.Report(12);
        ASSERT_TRUE(ann.Settle());
    }
    EXPECT_EQ(OnServer(server, "highscore").size(), 1u);

    std::string wrong = "redis://:not-the-password@127.0.0.1:" + std::to_string(server.port());
    Player bo("bo", wrong);
    bo.Report(50);
    // The loop below would pass on an empty log without checking a thing, so a first line has to
    // be there.
    ASSERT_TRUE(bo.RunUntil([&] { return !bo.tw.world.log().lines().empty(); }));
    for (const std::string& line : bo.tw.world.log().lines()) {
        EXPECT_EQ(line.find("not-the-password"), std::string::npos) << line;
        // The address stays recognisable with its sign-in part cut out: scheme, host and port are
        // still in the line.
        EXPECT_NE(line.find("redis://127.0.0.1:" + std::to_string(server.port())), std::string::npos) << line;
    }
    EXPECT_EQ(bo.book->Held().size(), 1u) << "kept until a server takes it";
}

TEST(SharedBoardsAddress, ReadsHostPortAndPasswordAndRefusesTheRest) {
    // The defaults let a refused address be written as just its text and false.
    struct Case {
        const char* url;
        bool ok;
        const char* host = "";
        int port = 0;
        const char* user = "";
        const char* password = "";
    };
    // A missing port becomes 6379, %40 in a password becomes @, and the brackets around ::1 are
    // dropped. Refused are another scheme, an empty host, ports 0 and 99999 (the highest is
    // 65535), trailing letters after a port, a path beyond a lone slash, and %zz, which is not
    // hexadecimal.
    const Case cases[] = {
        {"redis://127.0.0.1:6390", true, "127.0.0.1", 6390, "", ""},
        {"redis://boards.local", true, "boards.local", 6379, "", ""},
        {"redis://:p%40ss@h:1/", true, "h", 1, "", "p@ss"},
        {"redis://me:pw@[::1]:7000", true, "::1", 7000, "me", "pw"},
        {"http://h:1", false},
        {"redis://:pw@", false},
        {"redis://h:0", false},
        {"redis://h:99999", false},
        {"redis://h:12x", false},
        {"redis://h:1/3", false},
        {"redis://:bad%zz@h", false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto a = eng::RedisAddress::Parse(c.url, error);
        // An ASSERT, because the lines below read through the optional and must not run when it is
        // empty.
        ASSERT_EQ(a.has_value(), c.ok) << c.url << ": " << error;
        if (!c.ok) {
            EXPECT_EQ(error.find("pw"), std::string::npos) << "errors never repeat the address";
            continue;
        }
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->user, c.user);
        EXPECT_EQ(a->password, c.password);
        EXPECT_EQ(a->Shown().find("pw"), std::string::npos);
    }
}

}  // namespace
