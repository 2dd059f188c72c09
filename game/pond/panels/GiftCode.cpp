#include "game/pond/panels/GiftCode.h"

#include <algorithm>

namespace game {

bool IsKeyTag(const std::string& tag) {
    return std::any_of(kKeyTags.begin(), kKeyTags.end(), [&](const char* k) { return tag == k; });
}

std::optional<std::array<std::string, 6>> ReadGiftCode(const eng::Content& content, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::array<std::string, 6>> {
        if (error != nullptr) *error = "settings/gift.json: " + why;
        return std::nullopt;
    };
    const nlohmann::json* setting = content.Setting("gift");
    if (setting == nullptr) return fail("missing");
    if (!setting->is_object() || !setting->contains("code")) return fail("expected { \"code\": [six key tags] }");
    const nlohmann::json& list = (*setting)["code"];
    if (!list.is_array() || list.size() != 6) return fail("\"code\" must list exactly six key tags");
    std::array<std::string, 6> code;
    for (size_t i = 0; i < code.size(); ++i) {
        if (!list[i].is_string() || !IsKeyTag(list[i].get<std::string>()))
            return fail("item " + std::to_string(i) + " is not one of the nine key tags");
        code[i] = list[i].get<std::string>();
    }
    return code;
}

}  // namespace game
