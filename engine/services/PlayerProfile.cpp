#include "engine/services/PlayerProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {

std::string CutAtLetter(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string WithoutControls(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

std::string CleanPlayerName(const std::string& raw) { return WithoutControls(CutAtLetter(raw, 32)); }

std::string LocalPlayerName() {
    std::string name;
    if (const char* env = std::getenv("MIREFEN_PLAYER"); env != nullptr) name = CleanPlayerName(env);
    if (name.empty())
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_name != nullptr)
            name = CleanPlayerName(user->pw_name);
    if (name.empty())
        if (const char* env = std::getenv("USER"); env != nullptr) name = CleanPlayerName(env);
    return name.empty() ? "Player" : name;
}

}  // namespace eng
