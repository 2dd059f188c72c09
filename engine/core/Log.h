#pragma once
// The engine's debug log: lines to stderr, and kept in memory for tests.
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    void Write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& line) const;
    // True when some line has this text in it.
    bool Mentions(const std::string& text) const;
    void Clear() { lines_.clear(); }
    bool echo = true;  // also print to stderr

private:
    std::vector<std::string> lines_;
};

}  // namespace eng
