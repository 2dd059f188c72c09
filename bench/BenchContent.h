#pragma once
// The shipped content and sounds, read once per benchmark program, as the game
// reads them at start-up. MIREFEN_ASSETS overrides the folder, as it does for the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Sound.h"
#include "game/GameTypes.h"

namespace bench {

inline std::string AssetsDir() {
    const char* env = std::getenv("MIREFEN_ASSETS");
    return env != nullptr && *env != '\0' ? env : MIREFEN_ASSETS_DIR;
}

inline const eng::Content& SharedContent() {
    game::RegisterGameTypes();
    static const eng::Content content(AssetsDir());
    return content;
}

inline const eng::SoundBank& SharedSounds() {
    static const eng::SoundBank sounds = [] {
        eng::SoundBank bank;
        std::string error;
        if (!bank.LoadDirectory(AssetsDir() + "/sounds", error)) std::fprintf(stderr, "%s\n", error.c_str());
        return bank;
    }();
    return sounds;
}

}  // namespace bench
