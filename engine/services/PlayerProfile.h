#pragma once
// The local player's name: MIREFEN_PLAYER when set, else the login name, else
// "Player". Control characters become '?' and the name is at most 32 bytes, so
// it fits one line of every board listing.
#include <cstddef>
#include <string>

namespace eng {

std::string LocalPlayerName();
std::string CleanPlayerName(const std::string& raw);
// At most maxBytes of text, cut before a letter, never inside one.
std::string CutAtLetter(const std::string& text, size_t maxBytes);
// Control characters read as '?', so a name stays on one line.
std::string WithoutControls(std::string text);

}  // namespace eng
