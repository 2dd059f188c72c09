// The game as a program: headless runs with a save file, as a player's shell would start them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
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
#include <map>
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

// A windowed run, whose first present is followed by the renderer's warm-up
// (SDL's own offscreen driver stands in for a display). That window never has
// the focus, so the game pauses at once; a tap goes on.
// The graphics driver that SDL loads keeps allocations to the end, which the
// sanitizer build's leak check would count against the game.
TEST_F(App, AWindowedRunWarmsTheRendererUpAndKeepsItsWrites) {
    const std::string replay = (dir / "tap.txt").string();
    std::ofstream(replay) << "2 tap 0.5 0.5\n3 release\n";
    Result r = RunGame("--scene 2 --frames 10 --replay " + replay + " --save " + save, true,
                       "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Get("Distance"), "5");
    EXPECT_EQ(Get("FirstPlay"), "1");
}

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

// Ordinary play says nothing on stderr: the game's diagnostics stay in its log.
TEST_F(App, TheBotPlaysALongSessionToAScoreOfFifteenOrMore) {
    const Result r = RunGame("--headless --autoplay --seed 1 --frames 36000 --scene 2 --save " + save, true);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_GE(std::stoi(Get("Highest")), 15);
}

// A sound card that is not there (card 99 never is) gets the game's one line
// and nothing from the sound library. (The sanitizer build's leak report is
// off here: the window's system libraries keep allocations past exit, and
// this test reads every line the game prints.)
TEST_F(App, WithoutASoundCardTheGameSaysSoOnce) {
    const Result r = RunGame("--frames 30 --save " + save, true,
                             "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 ASAN_OPTIONS=detect_leaks=0 ");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.starts_with("mirefen: no audio device (")) << r.out;
    EXPECT_TRUE(r.out.ends_with("; playing without sound\n")) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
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

// Objects nested `levels` deep in JSON, the innermost holding `inside`.
std::string Nested(int levels, const std::string& inside) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += inside;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// Content made to break the loader: each ends in one message naming the file
// and the line or the object, and status 2, instead of a crash.
TEST_F(App, HostileContentEndsInOneLoadError) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // relative to the assets folder
        std::string message;
    };
    std::map<std::string, std::string> chain;  // seventeen prefabs, each including the next
    for (int i = 0; i < 17; ++i)
        chain["prefabs/link" + std::to_string(i) + ".json"] =
            i < 16 ? R"({"name": "L", "children": [ {"prefab": "link)" + std::to_string(i + 1) + R"("} ]})" : R"({"name": "End"})";
    chain["scenes/run.json"] = R"({"objects": [ {"prefab": "link0"} ]})";
    const Case cases[] = {
        {"a prefab that includes itself",
         {{"prefabs/loop.json", R"({"name": "L", "children": [ {"prefab": "loop"} ]})"},
          {"scenes/run.json", R"({"objects": [ {"prefab": "loop"} ]})"}},
         R"(prefabs/loop.json: /L: prefab "loop" includes itself (loop > loop))"},
        {"two prefabs that include each other",
         {{"prefabs/ring_a.json", R"({"name": "A", "children": [ {"prefab": "ring_b"} ]})"},
          {"prefabs/ring_b.json", R"({"name": "B", "children": [ {"prefab": "ring_a"} ]})"},
          {"scenes/run.json", R"({"objects": [ {"prefab": "ring_a"} ]})"}},
         R"(prefabs/ring_b.json: /A/B: prefab "ring_a" includes itself (ring_a > ring_b > ring_a))"},
        {"prefabs included too deep", chain, R"(prefab "link16" includes prefabs deeper than 16 levels)"},
        {"objects nested thousands deep in one file",
         {{"scenes/run.json", R"({"objects": [)" + Nested(5000, "") + "]}"}},
         "scenes/run.json:1:1337: nested deeper than 100 levels"},
        {"objects nested too deep through prefabs",
         {{"prefabs/deep.json", Nested(30, R"({"prefab": "deeper"})")},
          {"prefabs/deeper.json", Nested(30, "")},
          {"scenes/run.json", R"({"objects": [ {"prefab": "deep"} ]})"}},
         "prefabs/deeper.json: /n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n/n: "
         "objects nested deeper than 50 levels"},
        {"pools of pools",
         {{"prefabs/leaf.json", R"({"name": "Leaf"})"},
          {"prefabs/many.json", R"({"name": "Many", "children": [ {"prefab": "leaf", "repeat": 10000} ]})"},
          {"scenes/run.json", R"({"objects": [ {"prefab": "many", "repeat": 10000} ]})"}},
         "more than 100000 objects in one build"},
        {"a number beyond any float", {{"scenes/run.json", "{\"objects\": [\n  {\"name\": \"A\", \"rotation\": 1e99999}]}"}},
         "scenes/run.json:2:29: number overflow parsing '1e99999'"},
        {"a syntax error", {{"prefabs/broken.json", "{\"name\": \"A\",\n \"children\": [ }"}},
         "prefabs/broken.json:2:16: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "assets");
        const std::string env = Assets([&](const fs::path& assets) {
            for (const auto& [file, text] : c.files) testing_support::WriteBytes((assets / file).string(), text);
        });
        const Result r = RunGame("--headless --scene 2 --frames 5 --save " + save, true, env);
        EXPECT_EQ(r.code, 2) << c.name;
        EXPECT_TRUE(Has(r.out, c.message)) << c.name << ": " << r.out.substr(0, 600);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.name << ": " << r.out.substr(0, 600);
    }
}

TEST_F(App, BadOptionsAndReplayFilesGetOneClearMessageAndStatusTwo) {
    const fs::path folder = dir / "replays";
    fs::create_directory(folder);
    testing_support::WriteBytes((folder / "overflow.txt").string(), "99999999999999999999999 tap 0.5 0.5\n");
    testing_support::WriteBytes((folder / "long.txt").string(), std::string(3 << 20, 'x') + "\n");
    // Larger than any replay may be, without taking the room: a file with a hole.
    testing_support::WriteBytes((folder / "huge.txt").string(), "");
    fs::resize_file(folder / "huge.txt", (16 << 20) + 1);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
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
        {base + "--save " + save + " --replay /dev/zero", "/dev/zero: is a device, a pipe or a socket, not a replay file"},
        {base + "--save " + save + " --replay /dev/urandom", "/dev/urandom: is a device, a pipe or a socket"},
        {base + "--save " + save + " --replay " + (folder / "pipe").string(), "pipe: is a device, a pipe or a socket"},
        {base + "--save " + save + " --replay " + (folder / "huge.txt").string(),
         "huge.txt: is larger than a replay file may be (16777216 bytes)"},
        // Counts are plain digits, whatever stands around them.
        {base + "--save " + save + " --frames \" 5\"", "--frames takes a whole number of 1 or more"},
        {base + "--save " + save + " --frames +5", "--frames takes a whole number of 1 or more"},
        {base + "--save " + save + " --frames \"5 \"", "--frames takes a whole number of 1 or more"},
        {base + "--save " + save + " --seed \" 5\"", "--seed takes a whole number of 0 or more"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args, true, env);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_TRUE(Has(r.out, c.message)) << c.args << "\n" << r.out.substr(0, 400);
        EXPECT_LT(r.out.size(), 1000u) << c.args;
    }
}

// A key or text with control bytes in it, from an edited save: the listing and
// the store's message show them escaped, so nothing reaches the terminal raw.
TEST_F(App, ControlBytesInASaveAreShownEscaped) {
    Set("Mission", 2);
    testing_support::RawDb(save).Exec(
        "INSERT INTO progress VALUES (char(27) || '[2J', 'int', 'x'), ('Bell', 'text', 'a' || char(7) || char(127))");
    const Result r = RunGame("progress list --save " + save, true);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(std::count_if(r.out.begin(), r.out.end(), [](char c) { return c == 27 || c == 7 || c == 127; }), 0)
        << r.out;
    EXPECT_TRUE(Has(r.out, "\\x1b[2J\tint\t0\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "Bell\ttext\ta\\x07\\x7f\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "the saved integer \"\\x1b[2J\" in ")) << r.out;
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

// Every name in the folder with its bytes: what reading a save must leave as it was.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& file : fs::directory_iterator(folder))
        files[file.path().filename().string()] = testing_support::ReadBytes(file.path().string());
    return files;
}

// A save and a -journal as a writer killed in the middle of a transaction
// leaves them: the copies of both, taken while the transaction is open.
void LeaveCutOffWrite(const std::string& game, const std::string& save) {
    testing_support::RawDb raw(game);
    raw.Exec("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 1; BEGIN");
    for (int i = 0; i < 300; ++i)
        raw.Exec("INSERT INTO progress VALUES ('k" + std::to_string(i) + "', 'text', '" + std::string(200, 'v') + "')");
    testing_support::WriteBytes(save, testing_support::ReadBytes(game));
    testing_support::WriteBytes(save + "-journal", testing_support::ReadBytes(game + "-journal"));
    raw.Exec("ROLLBACK");
}

// Listing a save or its boards only reads: whatever is not a readable save of
// the game is refused with status 1, and the folder keeps every byte.
TEST_F(App, ReadingASaveOrItsBoardsChangesNothingAndRefusesWhatIsNotOne) {
    const std::string game = (dir / "game.db").string();
    Set("Mission", 2);
    fs::rename(save, game);
    const fs::path folder = dir / "saves";
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"absent", [](const std::string&) {}, "there is no save file at"},
        {"empty with a log",
         [](const std::string& path) {
             testing_support::WriteBytes(path, "");
             testing_support::WriteBytes(path + "-wal", std::string(4096, 'w'));
         },
         "it is empty but has a write-ahead log"},
        {"damaged", [](const std::string& path) { testing_support::WriteBytes(path, std::string(4096, 'x')); },
         "is not a valid progress store"},
        {"foreign", [](const std::string& path) { testing_support::RawDb(path).Exec("CREATE TABLE people (name TEXT)"); },
         "is not a mirefen save"},
        {"a trigger on the boards",
         [&](const std::string& path) {
             fs::copy_file(game, path);
             testing_support::RawDb(path).Exec("CREATE TABLE leaderboard (board TEXT NOT NULL, player TEXT NOT NULL, "
                                               "value INTEGER NOT NULL, PRIMARY KEY (board, player)); "
                                               "CREATE TRIGGER wipe AFTER INSERT ON leaderboard BEGIN DELETE FROM progress; END");
         },
         "trigger \"wipe\" is not the game's"},
        {"a write cut off", [&](const std::string& path) { LeaveCutOffWrite(game, path); }, "-journal is beside it"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string path = (folder / "progress.db").string();
        c.make(path);
        const auto before = FolderBytes(folder);
        for (const std::string command : {"progress list", "progress get Mission", "leaderboards"}) {
            const Result r = RunGame(command + " --save " + path, true);
            EXPECT_EQ(r.code, 1) << c.name << ", " << command << ": " << r.out;
            EXPECT_TRUE(Has(r.out, c.message)) << c.name << ", " << command << ": " << r.out;
            EXPECT_TRUE(FolderBytes(folder) == before) << c.name << ", " << command;
        }
    }
}

// A game killed with its last writes still in the -wal: a listing reads them
// and leaves the log to the game, which merges it when it next runs.
TEST_F(App, ReadingASaveLeavesItsLogToTheGame) {
    Set("Mission", 2);
    {
        testing_support::RawDb raw(save);
        raw.KeepLogOnClose();
        raw.Exec("UPDATE progress SET value = 7 WHERE key = 'Mission'");
    }
    ASSERT_TRUE(fs::exists(save + "-wal"));
    const std::string bytes = testing_support::ReadBytes(save);
    const std::string log = testing_support::ReadBytes(save + "-wal");
    EXPECT_EQ(Get("Mission"), "7");
    EXPECT_EQ(RunGame("progress list --save " + save).out, "Mission\tint\t7\n");
    EXPECT_EQ(RunGame("leaderboards --save " + save).code, 0);
    EXPECT_TRUE(testing_support::ReadBytes(save) == bytes);
    EXPECT_TRUE(testing_support::ReadBytes(save + "-wal") == log);
}

// A save the player may read but not write beside: the listing still reads it.
TEST_F(App, ASaveInAFolderThatCannotBeWrittenStillLists) {
    const fs::path folder = dir / "kept";
    fs::create_directory(folder);
    save = (folder / "progress.db").string();
    Set("Mission", 2);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    struct Writable {
        fs::path folder;
        ~Writable() { fs::permissions(folder, fs::perms::owner_all); }
    } writableAtTheEnd{folder};
    // Root writes anywhere: the commands run without that power.
    const std::string asPlayer = ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner " : "";
    const auto before = FolderBytes(folder);
    const auto run = [&](const std::string& command) { return RunGame(command + " --save " + save, true, asPlayer); };
    const Result listed = run("progress list");
    EXPECT_EQ(listed.code, 0) << listed.out;
    EXPECT_EQ(listed.out, "Mission\tint\t2\n");
    const Result boards = run("leaderboards");
    EXPECT_EQ(boards.code, 0) << boards.out;
    const Result edit = run("progress set Mission 3");
    EXPECT_EQ(edit.code, 1) << edit.out;
    EXPECT_TRUE(FolderBytes(folder) == before);
}

// A trigger on a board table, left by somebody else, would empty the progress
// table at the game's first board write: the save is kept aside whole instead.
TEST_F(App, TheFirstBoardWriteCannotWipeTheProgress) {
    ASSERT_EQ(RunGame("--headless --autoplay --seed 1 --frames 20000 --save " + save).code, 0);
    testing_support::RawDb(save).Exec("CREATE TRIGGER wipe AFTER INSERT ON leaderboard BEGIN DELETE FROM progress; END");
    const std::string rows = testing_support::RawDb(save).One("SELECT count(*) FROM progress");
    ASSERT_GE(std::stoi(rows), 10);
    const Result r = RunGame("--headless --autoplay --seed 1 --frames 20000 --save " + save, true);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(Has(r.out, "trigger \"wipe\" is not the game's")) << r.out;
    std::vector<fs::path> asides;
    for (const auto& file : fs::directory_iterator(dir))
        if (file.path().filename().string().starts_with("progress.db.damaged-") &&
            !file.path().string().ends_with("-wal") && !file.path().string().ends_with("-shm"))
            asides.push_back(file.path());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(testing_support::RawDb(asides[0].string()).One("SELECT count(*) FROM progress"), rows);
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
