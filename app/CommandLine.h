#pragma once
// The game's command line. `mirefen` plays; `mirefen progress ...` edits a save;
// `mirefen leaderboards` prints the boards.
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::string savePath;             // --save PATH; empty: the default save
    std::optional<uint64_t> seed;     // --seed N; unset: from the clock
    int width = 540, height = 960;    // --window WxH, pixels
    std::optional<int> scene;         // --scene N: start in that scene
    bool headless = false;            // --headless: no window, fixed 1/60 s frames
    std::optional<long> frames;       // --frames N: stop after N frames
    std::string replayPath;           // --replay FILE
    bool autoplay = false;            // --autoplay: a bot plays
    std::string screenshotPath;       // --screenshot FILE.png: the last frame
    std::string dumpPath;             // --dump OBJECT_PATH: its behaviours' fields at exit, as JSON
    std::string video = "ready";      // --video ready|unready|fail
    std::string leaderboardsUrl;      // --leaderboards redis://HOST:PORT; empty: MIREFEN_LEADERBOARDS or local
    bool leaderboards = false;        // `mirefen leaderboards`: print the boards
    std::vector<std::string> progressArgs;  // after "progress"
    bool progress = false;
};

// Fills options; on a bad option or value returns false with a message.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
