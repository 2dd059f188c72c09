/*
 * Loads the game's content and sounds on first use into function-local statics, which the test
 * worlds then share by const reference.
 */
#include "tests/support/TestWorld.h"

#include <stdexcept>

namespace testing_support {

const eng::Content& SharedContent() {
    game::RegisterGameTypes();
    static const eng::Content content(MIREFEN_ASSETS_DIR);
    return content;
}

const eng::SoundBank& SharedSounds() {
    static const eng::SoundBank sounds = [] {
        eng::SoundBank bank;
        std::string error;
        // A throw leaves the static unset, so the next call tries again.
        if (!bank.LoadDirectory(std::string(MIREFEN_ASSETS_DIR) + "/sounds", error)) throw std::runtime_error(error);
        return bank;
    }();
    return sounds;
}

}  // namespace testing_support
