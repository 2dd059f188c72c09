// The game as a program: headless runs with a save file, as a player's shell would start them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <cstdlib>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "tests/support/RedisServer.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string out;
};

// Runs the game with arguments (already quoted for the shell); captures stdout,
// and stderr too when asked.
Result RunGame(const std::string& args, bool withErrors = false) {
    std::string command = std::string(MIREFEN_BINARY) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class App : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mirefen-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Get(const std::string& key) {
        Result r = RunGame("progress get " + key + " --save " + save);
        EXPECT_EQ(r.code, 0);
        if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    }
    void Set(const std::string& key, int value) {
        EXPECT_EQ(RunGame("progress set " + key + " " + std::to_string(value) + " --save " + save).code, 0);
    }
    fs::path dir;
    std::string save;
};

TEST_F(App, HeadlessRunWritesAFirstRunsKeysIntoASoundFile) {
    ASSERT_EQ(RunGame("--headless --scene 2 --frames 120 --save " + save).code, 0);
    EXPECT_EQ(Get("Distance"), "5");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST_F(App, TheBotPlaysALongSessionToAScoreOfFifteenOrMore) {
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 36000 --scene 2 --save " + save).code, 0);
    EXPECT_GE(std::stoi(Get("Highest")), 15);
}

TEST_F(App, TheBotCatchesTheTutorialHuntsTadpoleAndTakesItHome) {
    Set("Mission", 2);
    Set("CollectedJapanTadpole", 1);
    Set("FirstJapanIndex", 3);
    Set("PlaceIndex", 1);
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 6000 --scene 2 --save " + save).code, 0);
    EXPECT_EQ(Get("TadpoleCount"), "1");
    EXPECT_EQ(Get("Distance"), "10");
    EXPECT_EQ(Get("CollectedJapanTadpole"), "2");
    // The pond took the catch in: kind 3 in slot 1, after the first start's kind 1.
    EXPECT_EQ(Get("CaughtIndex"), "-1");
    EXPECT_EQ(Get("FreeTadCode"), "31");
    EXPECT_GE(std::stoi(Get("Mission")), 4);
}

// The whole game unattended: the pond bot pages the frog, feeds and goes to play,
// the run bot hunts and takes the catches home. The save starts as the start-up
// scene leaves a first launch's: the four scripted hunts and the first place.
TEST_F(App, TheBotPlaysTheWholeGameThroughTheTutorial) {
    for (auto [key, value] : {std::pair{"CollectedJapanTadpole", 1}, {"FirstJapanIndex", 2}, {"SecJapanIndex", 3},
                              {"ThirdJapanIndex", 4}, {"FourthJapanIndex", 5}, {"PlaceIndex", 1}})
        Set(key, value);
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 200000 --scene 1 --save " + save).code, 0);
    EXPECT_GE(std::stoi(Get("Mission")), 9);
    EXPECT_GE(std::stoi(Get("NumberOfFeed")), 1);
    // At least three tadpoles: three non-zero ones digits in the first group's code.
    std::string kinds = Get("FreeTadCode");
    EXPECT_GE(kinds.size() - std::count(kinds.begin(), kinds.end(), '0'), 3u) << kinds;
}

TEST_F(App, ADumpShowsTheRunControllersFields) {
    Result r = RunGame("--headless --scene 2 --frames 2 --save " + save + " --dump /Camera");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\"ManagerGame\""), std::string::npos);
    EXPECT_NE(r.out.find("\"camOffset\": 2.6"), std::string::npos);
    EXPECT_EQ(RunGame("--headless --frames 2 --save " + save + " --dump /Nowhere").code, 1);
}

TEST_F(App, ADumpByTypeFindsTheFirstObjectCarryingThatBehaviour) {
    Result r = RunGame("--headless --scene 2 --frames 2 --save " + save + " --dump @ManagerGame");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\"camOffset\": 2.6"), std::string::npos);
    EXPECT_NE(r.out.find("\"AudioManager\""), std::string::npos);  // the rest of that object too

    struct Case {
        const char* target;
        int code;
        const char* message;
    };
    for (Case c : {Case{"@NoSuchType", 2, "no behaviour type of that name"}, Case{"@Sprite", 2, "usage:"},
                   Case{"@", 2, "usage:"}, Case{"@PlayButton", 1, "no object carries @PlayButton"}}) {
        Result bad = RunGame("--headless --scene 2 --frames 2 --save " + save + " --dump " + c.target, true);
        EXPECT_EQ(bad.code, c.code) << c.target;
        EXPECT_NE(bad.out.find(c.message), std::string::npos) << c.target << ": " << bad.out;
    }
}

TEST_F(App, ABadReplayFileStopsTheGameNamingItsLine) {
    fs::path replay = dir / "bad.txt";
    FILE* f = std::fopen(replay.c_str(), "w");
    std::fputs("10 tap 0.5 0.5\n11 wiggle\n", f);
    std::fclose(f);
    Result r = RunGame("--headless --frames 5 --save " + save + " --replay " + replay.string(), true);
    EXPECT_EQ(r.code, 2);
    std::string err = r.out;
    EXPECT_NE(err.find("bad.txt:2: unknown event \"wiggle\""), std::string::npos) << err;
}

// The whole game starts in scene 0 and goes on to the pond; these need it.
bool PondSceneExists() { return fs::exists(fs::path(MIREFEN_ASSETS_DIR) / "scenes" / "pond.json"); }

TEST_F(App, AfterAnAutoplaySessionTheBoardsHoldTheSavedBest) {
    if (!PondSceneExists()) GTEST_SKIP() << "needs the pond scene";
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 200000 --save " + save).code, 0);
    Result boards = RunGame("leaderboards --save " + save);
    ASSERT_EQ(boards.code, 0);
    EXPECT_NE(boards.out.find("highscore\t"), std::string::npos) << boards.out;
    size_t at = boards.out.find("highscore\t");
    std::string line = boards.out.substr(at, boards.out.find('\n', at) - at);
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), Get("Highest")) << line;
    EXPECT_NE(boards.out.find("tadpoles\t"), std::string::npos) << boards.out;
    EXPECT_NE(boards.out.find("turtles\t"), std::string::npos) << boards.out;
}

TEST_F(App, TwoPlayersWithTheirOwnSavesMeetOnOneSharedBoard) {
    if (!PondSceneExists()) GTEST_SKIP() << "needs the pond scene";
    testing_support::RedisServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    for (const char* player : {"ann", "bo"}) {
        std::string args = std::string("--headless --autoplay --seed 2 --frames 20000 --leaderboards ") +
                           server.Url() + " --save " + (dir / player).string() + ".db";
        ::setenv("MIREFEN_PLAYER", player, 1);
        int code = RunGame(args).code;
        ::unsetenv("MIREFEN_PLAYER");
        ASSERT_EQ(code, 0);
    }
    Result boards = RunGame("leaderboards --leaderboards " + server.Url());
    ASSERT_EQ(boards.code, 0);
    EXPECT_NE(boards.out.find("\tann\t"), std::string::npos) << boards.out;
    EXPECT_NE(boards.out.find("\tbo\t"), std::string::npos) << boards.out;
}

}  // namespace
