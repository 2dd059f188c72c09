#include "engine/services/PlayerProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {

std::string CleanPlayerName(const std::string& raw) {
    constexpr size_t kMaxBytes = 32;
    size_t cut = raw.size();
    if (cut > kMaxBytes) {
        // Never split a multi-byte letter.
        cut = kMaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(raw[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string name = raw.substr(0, cut);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return name;
}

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
