/*
 * Turns the words of the command line into Options in one pass from left to right, stopping at the
 * first bad one with a message. The first word picks the mode: `progress` gathers its words for a
 * later check and returns early, `leaderboards` shares the main loop but is held to two options,
 * and anything else is read as options for play. Options read before a failure stay set, so the
 * result is meant for use only after a true return.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

const char* UsageText() {
    return "usage: mirefen [--save PATH] [--seed N] [--window WxH] [--scene 0|1|2] [--headless --frames N]\n"
           "               [--replay FILE] [--autoplay] [--screenshot FILE.png] [--dump PATH|@TYPE]\n"
           "               [--video ready|unready|fail] [--leaderboards redis://HOST:PORT]\n"
           "       mirefen progress list | get KEY | set KEY INT | set-text KEY TEXT [--save PATH]\n"
           "       mirefen leaderboards [--save PATH] [--leaderboards redis://HOST:PORT]\n";
}

namespace {

// Every number the options take is a count or a size: plain digits, so " 5",
// "+5" and "5 " are all refused alike.
bool ParseWhole(const char* text, long long lo, long long hi, long long& out) {
    if (text == nullptr || *text == '\0') return false;
    const char* end = text + std::strlen(text);
    long long v = 0;
    // from_chars stops at the first character that is no digit, so "12a" leaves `stop` short of
    // `end`, and a number too big for long long comes back as a problem. It does accept a minus
    // sign, and "-0" would pass a range starting at 0, hence the separate test of the first
    // character.
    const auto [stop, problem] = std::from_chars(text, end, v);
    if (*text == '-' || problem != std::errc() || stop != end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    // An option's value: present, not empty, and not the next option (so that
    // "--replay --save X" does not replay a file named "--save").
    auto need = [&](int& i, const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        const char* value = argv[i + 1];
        if (*value == '\0') {
            error = std::string(name) + " needs a value, not an empty one";
            return nullptr;
        }
        // Only two dashes mark an option. A value such as "-5" gets past here and is left to the
        // option's own check.
        if (std::strncmp(value, "--", 2) == 0) {
            error = std::string(name) + " needs a value before the option " + value;
            return nullptr;
        }
        // Steps `i` onto the value, so that the loop's own increment moves on to the next option.
        return argv[++i];
    };
    int i = 1;
    if (argc > 1 && std::strcmp(argv[1], "progress") == 0) {
        o.progress = true;
        for (i = 2; i < argc; ++i) {
            // --save may stand anywhere among the progress words. The other words are kept in
            // order and unchecked, so that a negative number for `set` gets through.
            if (std::strcmp(argv[i], "--save") == 0) {
                const char* v = need(i, "--save");
                if (v == nullptr) return false;
                o.savePath = v;
            } else {
                o.progressArgs.push_back(argv[i]);
            }
        }
        return true;
    }
    if (argc > 1 && std::strcmp(argv[1], "leaderboards") == 0) {
        o.leaderboards = true;
        i = 2;
    }
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // The comma stores the message first and then makes the return value false; the refusals
        // below use the same form.
        if (o.leaderboards && arg != "--save" && arg != "--leaderboards")
            return error = "mirefen leaderboards takes only --save PATH and --leaderboards URL", false;
        long long n = 0;
        if (arg == "--save") {
            const char* v = need(i, "--save");
            if (v == nullptr) return false;
            o.savePath = v;
        } else if (arg == "--seed") {
            const char* v = need(i, "--seed");
            if (v == nullptr) return false;
            if (!ParseWhole(v, 0, (1LL << 62), n)) return error = "--seed takes a whole number of 0 or more", false;
            o.seed = uint64_t(n);
        } else if (arg == "--window") {
            const char* v = need(i, "--window");
            if (v == nullptr) return false;
            std::string s = v;
            size_t x = s.find('x');
            long long w = 0, h = 0;
            // The split is at the first 'x': "540x960" gives "540" and "960", while "540x960x2"
            // leaves "960x2", which ParseWhole refuses. A missing 'x' has to be ruled out before
            // the substrings are taken. Width and height are stored only once both have passed.
            if (x == std::string::npos || !ParseWhole(s.substr(0, x).c_str(), 90, 8192, w) ||
                !ParseWhole(s.substr(x + 1).c_str(), 160, 8192, h))
                return error = "--window takes WIDTHxHEIGHT in pixels, e.g. 540x960", false;
            o.width = int(w);
            o.height = int(h);
        } else if (arg == "--scene") {
            const char* v = need(i, "--scene");
            if (v == nullptr) return false;
            if (!ParseWhole(v, 0, 2, n)) return error = "--scene takes 0, 1 or 2", false;
            o.scene = int(n);
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            const char* v = need(i, "--frames");
            if (v == nullptr) return false;
            // The upper limit also fits a 32-bit long, so the cast below loses nothing on
            // platforms where long is that short.
            if (!ParseWhole(v, 1, 1000000000LL, n)) return error = "--frames takes a whole number of 1 or more", false;
            o.frames = long(n);
        } else if (arg == "--replay") {
            const char* v = need(i, "--replay");
            if (v == nullptr) return false;
            o.replayPath = v;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--screenshot") {
            const char* v = need(i, "--screenshot");
            if (v == nullptr) return false;
            o.screenshotPath = v;
            // Five characters means at least one before ".png". Testing the length first also
            // keeps `size() - 4` from wrapping around on a shorter name.
            if (o.screenshotPath.size() < 5 || o.screenshotPath.substr(o.screenshotPath.size() - 4) != ".png")
                return error = "--screenshot takes a file name ending in .png", false;
        } else if (arg == "--dump") {
            const char* v = need(i, "--dump");
            if (v == nullptr) return false;
            o.dumpPath = v;
        } else if (arg == "--leaderboards") {
            const char* v = need(i, "--leaderboards");
            if (v == nullptr) return false;
            o.leaderboardsUrl = v;
        } else if (arg == "--video") {
            const char* v = need(i, "--video");
            if (v == nullptr) return false;
            o.video = v;
            if (o.video != "ready" && o.video != "unready" && o.video != "fail")
                return error = "--video takes ready, unready or fail", false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // This waits until the loop is over because the two options may come in either order.
    if (o.headless && !o.frames) return error = "--headless needs --frames N", false;
    return true;
}
