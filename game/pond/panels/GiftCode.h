#pragma once
// The gift code: six key tags of the keypad, a setting of the game kept in
// assets/settings/gift.json as { "code": ["Orbit", ...] }.
#include <array>
#include <optional>
#include <string>

#include "engine/core/Content.h"

namespace game {

inline constexpr std::array<const char*, 9> kKeyTags = {
    "Limit", "LimitLeft", "LimitRight", "LimitTop", "ManyRing", "Orbit", "CancelRevive", "FreeTadpole", "Player"};

bool IsKeyTag(const std::string& tag);

// The six tags in order, or empty with *error saying what is wrong with the file.
std::optional<std::array<std::string, 6>> ReadGiftCode(const eng::Content& content, std::string* error);

}  // namespace game
