#pragma once
// The local player's name: MIREFEN_PLAYER when set, else the login name, else
// "Player". Control characters become '?' and the name is at most 32 bytes, so
// it fits one line of every board listing.
#include <string>

namespace eng {

std::string LocalPlayerName();
std::string CleanPlayerName(const std::string& raw);

}  // namespace eng
