#pragma once
// The engine's log, kept in memory for tests. A warning (Write) is also
// printed on stderr: something the player or a developer should hear of, such
// as a saved value that reads other than as stored. A trace line (Trace) is
// the game's own diagnostic ("TripleJump", "screen aspect 0.5625"): ordinary
// play prints none of them, and MIREFEN_TRACE=1 prints them too.
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    void Write(const std::string& line);
    void Trace(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& line) const;
    // True when some line has this text in it.
    bool Mentions(const std::string& text) const;
    void Clear() { lines_.clear(); }
    bool echo = true;         // print warnings to stderr
    bool echoTrace = false;   // print trace lines to stderr as well (when echo is on)

private:
    void Keep(const std::string& line);
    std::vector<std::string> lines_;
};

}  // namespace eng
