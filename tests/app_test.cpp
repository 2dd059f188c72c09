// The game as a program: headless runs with a save file, as a player's shell would start them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/RedisServer.h"
#include "tests/support/SaveFiles.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

struct Result {
    int code = -1;
    std::string out;
};

// Runs the game with arguments (already quoted for the shell), after the
// environment settings in env; captures stdout, and stderr too when asked.
Result RunGame(const std::string& args, bool withErrors = false, const std::string& env = "") {
    std::string command = env + MIREFEN_BINARY + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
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
    // A copy of the game's content in the test's folder, changed by edit; its
    // art and sounds are links to the real ones. Returns MIREFEN_ASSETS=... for a command.
    std::string Assets(const std::function<void(const fs::path&)>& edit) {
        const fs::path assets = dir / "assets";
        fs::create_directories(assets);
        for (const char* linked : {"art", "sounds"}) fs::create_directory_symlink(fs::path(MIREFEN_ASSETS_DIR) / linked, assets / linked);
        for (const char* copied : {"scenes", "prefabs"})
            fs::copy(fs::path(MIREFEN_ASSETS_DIR) / copied, assets / copied, fs::copy_options::recursive);
        edit(assets);
        return "MIREFEN_ASSETS=" + assets.string() + " ";
    }
    fs::path dir;
    std::string save;
};

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, true, true);
}

void WriteJson(const fs::path& file, const nlohmann::json& json) { std::ofstream(file) << json.dump(1); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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

// The whole game unattended, from an empty save: start-up, the pond bot paging
// the frog, feeding and going to play, the run bot hunting and taking catches home.
TEST_F(App, TheBotPlaysTheWholeGameThroughTheTutorial) {
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 200000 --save " + save).code, 0);
    EXPECT_GE(std::stoi(Get("Mission")), 9);
    EXPECT_GE(std::stoi(Get("NumberOfFeed")), 1);
    // At least three tadpoles: three non-zero ones digits in the first group's code.
    std::string kinds = Get("FreeTadCode");
    EXPECT_GE(kinds.size() - std::count(kinds.begin(), kinds.end(), '0'), 3u) << kinds;
}

// In the pond with the coins for one turtle: the bot opens the menu, the shop,
// buys turtle 1 (3000 coins), and goes on to play.
TEST_F(App, TheBotBuysTheFirstTurtleItCanPayForThenGoesToPlay) {
    Set("CoinCount", 5000);
    Set("Mission", 9);
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 3000 --save " + save).code, 0);
    EXPECT_EQ(Get("TurtleCode"), "1");
    EXPECT_GE(std::stoi(Get("CoinCount")), 2000);
    EXPECT_LT(std::stoi(Get("CoinCount")), 5000);
    EXPECT_EQ(Get("Distance"), "5");  // a run was started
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

// --- Bad input: one clear message, and nothing lost ---

// A game running on the save holds it: an edit is refused, never reported as
// done and then overwritten by the game's own copy of the values.
TEST_F(App, AnEditOfASaveInUseByARunningGameIsRefused) {
    // The game is this test's own child, so its end can be waited for: only then
    // is its hold on the save gone.
    std::vector<std::string> words{MIREFEN_BINARY, "--headless", "--scene", "2", "--frames", "100000000",
                                   "--save", save};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t game = -1;
    ASSERT_EQ(::posix_spawn(&game, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    struct Stop {
        pid_t pid;
        void Now() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        ~Stop() { Now(); }
    } stop{game};
    // The first run writes "Distance" at its set-up, once the game holds the save.
    for (int wait = 0; wait < 1200 && RunGame("progress get Distance --save " + save).out != "5\n"; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(Get("Distance"), "5");

    const Result refused = RunGame("progress set CoinCount 777 --save " + save, true);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(Has(refused.out, "in use by a running game")) << refused.out;
    stop.Now();
    EXPECT_EQ(Get("CoinCount"), "0");
    Set("CoinCount", 777);  // with the game gone the edit goes through
    EXPECT_EQ(Get("CoinCount"), "777");
}

TEST_F(App, ContentMistakesAtLoadOrAtCloneTimeNameFileObjectAndField) {
    // A child's name that is not a text, in the scene file.
    std::string env = Assets([](const fs::path& assets) {
        nlohmann::json scene = ReadJson(assets / "scenes/run.json");
        scene["objects"][0]["children"][0]["name"] = 5;
        WriteJson(assets / "scenes/run.json", scene);
    });
    Result r = RunGame("--headless --scene 2 --frames 10 --save " + save, true, env);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.out, "run.json: /Camera: name: expected a text, got the number 5")) << r.out;

    // An unknown field in every planet that is only cloned during play.
    fs::remove_all(dir / "assets");
    env = Assets([](const fs::path& assets) {
        for (const auto& file : fs::directory_iterator(assets / "prefabs")) {
            const std::string name = file.path().stem().string();
            if (!name.starts_with("planet_") || name == "planet_plain" || name == "planet_orbit" || name == "planet_pad")
                continue;
            nlohmann::json prefab = ReadJson(file.path());
            prefab["components"].push_back({{"type", "Sprite"}, {"bogusField", 1}});
            WriteJson(file.path(), prefab);
        }
    });
    r = RunGame("--headless --autoplay --seed 1 --scene 2 --frames 20000 --save " + save, true, env);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.out, "prefabs/planet_") && Has(r.out, ": Sprite.bogusField: no such field")) << r.out;
}

TEST_F(App, BadOptionsAndReplayFilesGetOneClearMessageAndStatusTwo) {
    const fs::path folder = dir / "replays";
    fs::create_directory(folder);
    testing_support::WriteBytes((folder / "overflow.txt").string(), "99999999999999999999999 tap 0.5 0.5\n");
    testing_support::WriteBytes((folder / "long.txt").string(), std::string(3 << 20, 'x') + "\n");
    const std::string env = Assets([](const fs::path& assets) { fs::remove(assets / "scenes/pond.json"); });
    struct Case {
        std::string args;
        std::string message;
    };
    const std::string base = "--headless --frames 5 ";
    const Case cases[] = {
        {base + "--save \"\"", "--save needs a value, not an empty one"},
        {base + "--replay --save " + save, "--replay needs a value before the option --save"},
        {base + "--save " + save + " --dump \"\"", "--dump needs a value, not an empty one"},
        {base + "--save " + save + " --replay " + (folder / "overflow.txt").string(), "the frame number \"99999999999999999999999\" is too large"},
        {base + "--save " + save + " --replay " + (folder / "long.txt").string(), "(3145728 characters)"},
        {base + "--save " + save + " --replay " + folder.string(), "is a folder, not a replay file"},
        {base + "--save " + save + " --scene 1", "--scene 1: this build has no scene 1"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args, true, env);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_TRUE(Has(r.out, c.message)) << c.args << "\n" << r.out.substr(0, 400);
        EXPECT_LT(r.out.size(), 1000u) << c.args;
    }
}

TEST_F(App, ListingOrGettingAMistypedSaveCreatesNothing) {
    const std::string typo = (dir / "typo/progress.db").string();
    for (const char* command : {"list", "get Mission"}) {
        const Result r = RunGame(std::string("progress ") + command + " --save " + typo, true);
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_TRUE(Has(r.out, "no save file at " + typo)) << r.out;
    }
    EXPECT_FALSE(fs::exists(dir / "typo"));
}

TEST_F(App, AForeignDatabaseIsRefusedAndLeftAsItWas) {
    testing_support::RawDb(save).Exec("CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('soup')");
    const std::string bytes = testing_support::ReadBytes(save);
    for (const std::string& args : {"--headless --scene 2 --frames 10 --save " + save, "progress set Mission 2 --save " + save}) {
        const Result r = RunGame(args, true);
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_TRUE(Has(r.out, "is not a mirefen save")) << r.out;
    }
    EXPECT_TRUE(testing_support::ReadBytes(save) == bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The player who never sees stderr still hears of a save kept aside, on
// screen; and a screenshot run ends without a leak report in the sanitizer build.
TEST_F(App, ADamagedSaveIsKeptAsideAndShownOnScreen) {
    testing_support::WriteBytes(save, std::string(4096, 'x'));
    const std::string shot = (dir / "shot.png").string();
    const Result r = RunGame("--headless --scene 2 --frames 10 --save " + save + " --screenshot " + shot + " --dump /Notice");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(Has(r.out, "\"Notice\"")) << r.out;
    EXPECT_TRUE(fs::exists(shot));
    int asides = 0;
    for (const auto& file : fs::directory_iterator(dir)) asides += file.path().filename().string().starts_with("progress.db.damaged-");
    EXPECT_EQ(asides, 1);
}

TEST_F(App, AfterAnAutoplaySessionTheBoardsHoldTheSavedBest) {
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
    testing_support::RedisServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    for (const char* player : {"ann", "bo"}) {
        std::string args = std::string("--headless --autoplay --seed 2 --frames 20000 --leaderboards ") +
                           server.Url() + " --save " + (dir / player).string() + ".db";
        ASSERT_EQ(RunGame(args, false, std::string("MIREFEN_PLAYER=") + player + " ").code, 0);
    }
    Result boards = RunGame("leaderboards --leaderboards " + server.Url());
    ASSERT_EQ(boards.code, 0);
    EXPECT_NE(boards.out.find("\tann\t"), std::string::npos) << boards.out;
    EXPECT_NE(boards.out.find("\tbo\t"), std::string::npos) << boards.out;
}

}  // namespace
