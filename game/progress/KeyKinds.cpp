/*
 * Sorts a saved key into text or integer by its exact, case-sensitive name. The two lists in
 * KindOfKey cover the names in Keys.h, while the pond collection's keys are put together from a
 * family and a group instead of being listed.
 */
#include "game/progress/KeyKinds.h"

#include <algorithm>
#include <iterator>

#include "game/progress/Keys.h"

namespace game {
namespace {

// The pond collection: five families of codes, one key per group of nine slots.
bool IsCollectionCode(std::string_view key) {
    static constexpr std::string_view kFamilies[] = {"FreeTadCode", "FreeTadCodeTens", "FreeTadLevelCode",
                                                     "FreeTadLevelCode2", "FreeTadExpCode"};
    static constexpr std::string_view kGroups[] = {"", "II", "III", "IV"};
    // The length check makes family and group meet without gap or overlap: FreeTadCodeTensII is 15
    // + 2 = 17 characters and matches, while FreeTadCodeXII fits no pair.
    for (std::string_view family : kFamilies)
        for (std::string_view group : kGroups)
            if (key.size() == family.size() + group.size() && key.starts_with(family) && key.ends_with(group))
                return true;
    return false;
}

}  // namespace

std::optional<eng::ValueKind> KindOfKey(std::string_view key) {
    using namespace keys;
    static constexpr const char* kTexts[] = {StartTime, StartTimeForMission};
    static constexpr const char* kInts[] = {
        PlaceIndex,    FirstPlay,        Index,           PurpleStar,       TadpoleCount,  Distance,
        RandomDistance, SpottedTad,      CollectedJapanTadpole, FirstJapanIndex, SecJapanIndex, ThirdJapanIndex,
        FourthJapanIndex, Mission,       CaughtIndex,     CoinCount,        ReviveCoin,    Highest,
        RateUs,        TurtleCode,       CoralCount,      NumberOfFeed,     FirstFeed,     CollectedCoin,
        CoinCollectAmount, MeadowUnlocked, FreeGems};
    // Compares the characters, not the pointers, since key is a string_view.
    const auto named = [key](const char* name) { return key == name; };
    if (std::any_of(std::begin(kTexts), std::end(kTexts), named)) return eng::ValueKind::kText;
    if (std::any_of(std::begin(kInts), std::end(kInts), named) || IsCollectionCode(key)) return eng::ValueKind::kInt;
    return std::nullopt;
}

}  // namespace game
