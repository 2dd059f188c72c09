/*
 * Converts time stamps to digits and back, and replaces a damaged one in the store. ReadStamp
 * writes a missing stamp first, so one path then parses both new and older ones.
 */
#include "game/progress/TimeStamp.h"

#include <algorithm>
#include <charconv>

namespace game {

std::string FormatTicks(uint64_t ticks) { return std::to_string(ticks); }

bool ParseTicks(const std::string& text, uint64_t& out) {
    // from_chars alone would accept a prefix of the text; require digits throughout.
    if (text.empty() || text.size() > 20) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Twenty digits can still be too large: 99999999999999999999 passes the checks above and fails
    // here as out of range.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

std::string ReadStamp(eng::Store& store, const std::string& key, uint64_t now, uint64_t& out) {
    if (!store.Has(key)) store.SetText(key, FormatTicks(now));
    std::string stamp = store.GetText(key);
    if (ParseTicks(stamp, out)) return {};
    out = now;
    store.SetText(key, FormatTicks(now));
    // An empty return means the stamp was fine, so a damaged stamp that is itself empty needs a
    // visible word.
    return stamp.empty() ? std::string("(empty)") : stamp;
}

}  // namespace game
