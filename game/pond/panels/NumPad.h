#pragma once
// The gift-code keypad. Six key presses are all it takes: when they spell the
// gift code on a save that has not had the gift, 3000 coins are added and the
// gift button goes for good. After the sixth press the keypad removes itself;
// when the presses gave nothing, its title says why and it shakes meanwhile.
// The code lives in assets/settings/gift.json (see GiftCode.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class NumPad : public eng::Behaviour {
public:
    int32_t inputCount = 0;                   // key presses so far
    int32_t correctCode = 0;                  // presses that matched the code at their place
    eng::Link<eng::TextLabel> coinText;       // the pond's coin counter
    eng::ObjectLink freeBtton;                // the gift button that opened the keypad

    void Setup() override;
    void Step() override;
    eng::Routine Delay();

private:
    std::optional<std::array<std::string, 6>> code_;  // empty: the setting is unusable
    bool closing_ = false;                            // Delay has started
    float shaking_ = -1.0f;                           // seconds of the no-gift shake; -1 none
    eng::Vec3 rest_{};                                // where the keypad stands when still
    void SayNoGift(bool codeWasRight);
};

void RegisterNumPad();

}  // namespace game
