/*
 * Stores each line in memory whether or not it is printed, so Contains and Mentions also find
 * lines that the echo flags kept off stderr.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::Keep(const std::string& line) {
    // Bounded so that a long unattended session cannot grow the log without end.
    if (lines_.size() >= 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    // At 10000 lines the oldest 5000 go first, leaving 5001 after this one. Dropping half at once
    // makes the costly shift rare.
    lines_.push_back(line);
}

void Log::Write(const std::string& line) {
    Keep(line);
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::Trace(const std::string& line) {
    Keep(line);
    if (echo && echoTrace) std::fprintf(stderr, "%s\n", line.c_str());
}

bool Log::Contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

bool Log::Mentions(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace eng
