/*
 * Reads a script of timed input events and plays it into the game's input frame by frame. Loading
 * checks what kind of file it is and its size, then parses the text line by line into events keyed
 * by frame number, stopping at the first bad line. Each frame then looks up its own events, so
 * loading has to come before the frames it covers. Whether the pointer is down, and where, carries
 * over between frames.
 */
#include "app/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <iostream>
#include <sstream>

#include "app/BotTaps.h"
#include "engine/core/Printable.h"
#include "engine/core/World.h"

namespace {

// A replay holds a line per input event, a few bytes each: this is hours of
// an event every frame.
constexpr off_t kLargestFile = 16 << 20;

// A word of the file as shown in a message: long words are cut, so a bad
// line of megabytes gives a message of one line.
std::string Shown(const std::string& word) {
    // The cut comes before the quoting and the full length follows: a word of 41 characters shows
    // its first 40, three dots and "(41 characters)".
    constexpr std::size_t kLongest = 40;
    if (word.size() <= kLongest) return eng::Quoted(word);
    return eng::Quoted(word.substr(0, kLongest) + "...").append(" (").append(std::to_string(word.size())).append(" characters)");
}

}  // namespace

bool Replay::Load(const std::string& path, std::string& error) {
    // Opened without waiting, so that a pipe with no writer is refused rather
    // than waited on; only a regular file's size can be known before reading it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read";
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = path + ": cannot be read";
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = path + ": is a folder, not a replay file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": is a device, a pipe or a socket, not a replay file";
        return false;
    }
    const std::string tooLarge = path + ": is larger than a replay file may be (" + std::to_string(kLargestFile) + " bytes)";
    // Refuses an oversized file before reading a byte of it; one of exactly 16777216 bytes still
    // passes.
    if (info.st_size > kLargestFile) {
        error = tooLarge;
        return false;
    }
    // The file may still grow while it is read: never past the limit.
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = path + ": cannot be read";
            return false;
        }
        if (got == 0) break;
        text.append(chunk, std::size_t(got));
        if (text.size() > std::size_t(kLargestFile)) {
            error = tooLarge;
            return false;
        }
    }
    return LoadText(path, text, error);
}

bool Replay::LoadText(const std::string& name, const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cut before the words are split, so a comment may follow an event. The line is already
        // counted, so messages match the file's own numbering.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        auto fail = [&](const std::string& msg) {
            error = name + ":" + std::to_string(number) + ": " + msg;
            return false;
        };
        std::string first;
        if (!(words >> first)) continue;  // blank
        long frame = 0;
        const char* end = first.data() + first.size();
        // from_chars takes a minus sign but no plus: -3 parses and is refused below for being
        // under 1, while +3 and 12x are refused as no frame number.
        const auto [stop, problem] = std::from_chars(first.data(), end, frame);
        if (stop == first.data()) return fail("expected a frame number, got " + Shown(first));
        if (problem == std::errc::result_out_of_range) return fail("the frame number " + Shown(first) + " is too large");
        if (stop != end) return fail("expected a frame number, got " + Shown(first));
        std::string verb;
        if (frame < 1) return fail("frame numbers start at 1");
        if (!(words >> verb)) return fail("expected tap, hold, release or back after the frame number");
        Event e{};
        // A slash as the next character picks the path form. The look ahead consumes only blanks,
        // so "tap 0.5 0.5" still has both numbers for the branch below.
        if (verb == "tap" && words >> std::ws && words.peek() == '/') {
            e.kind = Event::kTap;
            words >> e.path;
        } else if (verb == "tap" || verb == "hold") {
            e.kind = verb == "tap" ? Event::kTap : Event::kHold;
            if (!(words >> e.x >> e.y)) return fail(verb + (verb == "tap" ? " needs X Y or an object's path" : " needs X Y"));
            if (e.x < 0 || e.x > 1 || e.y < 0 || e.y > 1) return fail("X and Y are fractions of the view, 0 to 1");
        } else if (verb == "release") {
            e.kind = Event::kRelease;
        } else if (verb == "back") {
            e.kind = Event::kBack;
        } else {
            return fail("unknown event " + Shown(verb));
        }
        std::string extra;
        if (words >> extra) return fail("unexpected " + Shown(extra) + " at the end of the line");
        // Events of one frame keep their file order, so a release written after a tap on the same
        // frame has the last word. Loading adds to the events already held, and lines before a bad
        // one stay.
        events_.emplace(frame, e);
    }
    return true;
}
void Replay::Apply(long frame, const eng::World& world, eng::InputState& input) {
    const eng::Vec2 size = world.screenSize;
    auto [from, to] = events_.equal_range(frame);
    for (auto it = from; it != to; ++it) {
        const Event& e = it->second;
        switch (e.kind) {
            case Event::kTap:
                if (!e.path.empty()) {
                    eng::Vec2 point;
                    // A miss drops this event alone: the pointer keeps its earlier state and the
                    // frame's remaining events still apply.
                    if (!bot::FindTapPoint(world, world.FindPath(e.path), point)) {
                        std::cerr << "mirefen: replay frame " << frame << ": nothing to tap at " << eng::Quoted(e.path)
                                  << "\n";
                        break;
                    }
                    at_ = world.WorldToScreen(point);
                } else {
                    // Scaled by the view's size at this moment: x 0.5 on a view 1280 wide gives
                    // 640.
                    at_ = {e.x * size.x, e.y * size.y};
                }
                input.tap = true;
                // The tap flag goes into this frame's input only, but the pointer stays down on
                // later frames until a release event.
                held_ = true;
                break;
            case Event::kHold:
                held_ = true;
                at_ = {e.x * size.x, e.y * size.y};
                break;
            case Event::kRelease:
                held_ = false;
                break;
            case Event::kBack:
                input.back = true;
                break;
        }
    }
    // With no event and nothing held, the live input is left alone. A release frame is still
    // written, though held_ is false by then, so the pointer is reported up at its last place.
    if (held_ || from != to) {
        input.held = held_;
        input.pointer = at_;
    }
}
