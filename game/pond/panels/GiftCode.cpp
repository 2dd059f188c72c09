/*
 * Reads the gift code from the settings and accepts it only as a list of exactly six known key
 * tags. Any other content gives an empty result and a reason.
 */
#include "game/pond/panels/GiftCode.h"

#include <algorithm>

namespace game {

bool IsKeyTag(const std::string& tag) {
    return std::any_of(kKeyTags.begin(), kKeyTags.end(), [&](const char* k) { return tag == k; });
}

std::optional<std::array<std::string, 6>> ReadGiftCode(const eng::Content& content, std::string* error) {
    // Shared exit for each failure; error may be null when the caller wants no reason.
    auto fail = [&](const std::string& why) -> std::optional<std::array<std::string, 6>> {
        if (error != nullptr) *error = "settings/gift.json: " + why;
        return std::nullopt;
    };
    const std::optional<eng::JsonView> setting = content.Setting("gift");
    if (!setting) return fail("missing");
    const std::optional<eng::JsonView> list = setting->Member("code");
    if (!list) return fail("expected { \"code\": [six key tags] }");
    // Checked before the loop, so indexes 0 to 5 exist in both the list and the array.
    if (!list->IsArray() || list->Size() != 6) return fail("\"code\" must list exactly six key tags");
    std::array<std::string, 6> code;
    for (size_t i = 0; i < code.size(); ++i) {
        const eng::JsonView tag = (*list)[i];
        if (!tag.IsString() || !IsKeyTag(tag.Text()))
            return fail("item " + std::to_string(i) + " is not one of the nine key tags");
        code[i] = tag.Text();
    }
    return code;
}

}  // namespace game
