// The collection codes through the real pond scene: decoding at set-up, the
// insertion of a catch, and the experience and level write-back of a feed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/pond/CollectionCodes.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "tests/support/PondDriver.h"

namespace {

using testing_support::PondDriver;
using testing_support::StartPond;
using Ints = std::vector<int32_t>;

// Free slots hold -1 and are skipped, so the result lists kinds in slot order without gaps. That
// lines it up index by index with tadLevel and tadExp, which have entries for tadpoles only, while
// tadIndexes keeps its 36 slots.
Ints Occupied(const game::PondManager& pond) {
    Ints kinds;
    for (int32_t k : pond.tadIndexes)
        if (k != -1) kinds.push_back(k);
    return kinds;
}

// A slot is one decimal digit, at the same weight in each family of codes. In the worked example
// slot 2 has weight 100: ones 7 and tens 2 give kind 27, level parts 9 and 2 add up to level 11,
// and the experience digit is 5. Nine slots share a group, and the tenth starts the keys ending in
// II.
TEST(PondCodes, DecodesSavedCodesIntoSlotLists) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> saved;
        Ints kinds, levels, exps;
    };
    // In the case with too many units, 1000000001 is ten units at the top weight. Taking nine
    // leaves 100000001, which is again ten units at the next weight, and so on down to 11 at
    // weight 1, where nine are read and 2 is left over. All nine slots therefore hold kind 9.
    const std::vector<Case> cases = {
        {"worked example",
         {{"FreeTadCode", 731}, {"FreeTadCodeTens", 210}, {"FreeTadLevelCode", 913}, {"FreeTadLevelCode2", 200},
          {"FreeTadExpCode", 502}},
         {1, 13, 27}, {3, 1, 11}, {2, 0, 5}},
        {"kinds 11 and 9", {{"FreeTadCode", 91}, {"FreeTadCodeTens", 1}, {"FreeTadLevelCode", 11}}, {11, 9}, {1, 1}, {0, 0}},
        {"ten tadpoles across two groups",
         {{"FreeTadCode", 123456789}, {"FreeTadCodeII", 1}, {"FreeTadCodeTensII", 1}, {"FreeTadLevelCode", 111111111},
          {"FreeTadLevelCodeII", 1}},
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 11}, Ints(10, 1), Ints(10, 0)},
        {"trailing zero experience", {{"FreeTadCode", 21}, {"FreeTadLevelCode", 12}, {"FreeTadExpCode", 3}}, {1, 2}, {2, 1}, {3, 0}},
        // Ten units at one weight: nine are read there and the excess flows down.
        // Ten or more units at the top weight: at most nine are read at each
        // weight and the excess flows down; what is left after weight 1 is dropped.
        {"too many units at one weight", {{"FreeTadCode", 1000000001}, {"FreeTadLevelCode", 111111111}},
         Ints(9, 9), Ints(9, 1), Ints(9, 0)},
        {"negative codes hold nothing", {{"FreeTadCode", -731}, {"FreeTadLevelCode", -1}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own driver and so its own store. Codes left by an earlier case would
        // otherwise mix with keys that this one does not set.
        auto pd = std::make_unique<PondDriver>();
        for (auto& [key, value] : c.saved) pd->tw.store.SetInt(key, value);
        game::PondManager& pond = pd->Load();
        EXPECT_EQ(pond.tadIndexes.size(), 36u) << c.what;
        EXPECT_EQ(Occupied(pond), c.kinds) << c.what;
        EXPECT_EQ(pond.tadLevel, c.levels) << c.what;
        EXPECT_EQ(pond.tadExp, c.exps) << c.what;
        EXPECT_EQ(pond.numOfTadpoles, int32_t(c.kinds.size())) << c.what;
    }
}

// 2147483647 is the largest int32_t and holds 21 units at the top weight, far more than one digit
// can express. The negative code in the second group is there to hold nothing.
TEST(PondCodes, HugeAndOverlongCodesNeverOverrunTheSlots) {
    auto pd = StartPond({{"FreeTadCode", 2147483647}, {"FreeTadCodeTens", 2147483647}, {"FreeTadLevelCode", 2147483647},
                         {"FreeTadLevelCode2", 2147483647}, {"FreeTadExpCode", 2147483647}, {"FreeTadCodeII", -5},
                         {"FreeTadLevelCodeIV", 2147483647}});
    EXPECT_EQ(pd->pond->tadIndexes.size(), 36u);
    EXPECT_LE(pd->pond->numOfTadpoles, 36);
    // Nine is the most that is read at a weight, so tens 9 and ones 9 bound a kind at 99.
    for (int32_t k : pd->pond->tadIndexes) EXPECT_LE(k, 99);
}

TEST(PondCodes, EmptyStoreStartsWithOneTadpoleOfKindOne) {
    auto pd = StartPond({});
    eng::Store& saved = pd->tw.store;
    EXPECT_EQ(saved.GetInt("FreeTadCode"), 1);
    EXPECT_EQ(saved.GetInt("FreeTadLevelCode"), 1);
    // These two are checked for presence, because a stored zero and a missing key can both read as
    // 0.
    EXPECT_TRUE(saved.Has("FreeTadCodeTens"));
    EXPECT_TRUE(saved.Has("FreeTadExpCode"));
    EXPECT_EQ(Occupied(*pd->pond), Ints{1});
    EXPECT_EQ(pd->pond->tadLevel, Ints{1});
    EXPECT_EQ(pd->pond->tadExp, Ints{0});
    // The first tadpole takes slot 0, so the next catch belongs in slot 1.
    EXPECT_EQ(pd->pond->whereToPut, 1);
}

TEST(PondCodes, WorkedExampleCatchOf42) {
    // 42 is within the format (tens 4, ones 2) though beyond this catalogue's 40
    // kinds, so the insertion itself is driven here.
    auto pd = StartPond({{"FreeTadCode", 731}, {"FreeTadCodeTens", 210}, {"FreeTadLevelCode", 913},
                         {"FreeTadLevelCode2", 200}, {"FreeTadExpCode", 502}, {"Mission", 5}});
    // Three slots are taken, so the catch goes to slot 3, whose weight is 1000. The ones code
    // grows by 2 * 1000 to 2731, the tens code by 4 * 1000 to 4210 and the level code by 1000 to
    // 1913. The second level part and the experience get a zero digit and keep their values.
    ASSERT_TRUE(pd->pond->InsertCatch(42));
    EXPECT_EQ(pd->tw.store.GetInt("FreeTadCode"), 2731);
    EXPECT_EQ(pd->tw.store.GetInt("FreeTadCodeTens"), 4210);
    EXPECT_EQ(pd->tw.store.GetInt("FreeTadLevelCode"), 1913);
    EXPECT_EQ(pd->tw.store.GetInt("FreeTadLevelCode2"), 200);
    EXPECT_EQ(pd->tw.store.GetInt("FreeTadExpCode"), 502);
    EXPECT_EQ(Occupied(*pd->pond), (Ints{1, 13, 27, 42}));
    EXPECT_EQ(pd->pond->tadLevel, (Ints{3, 1, 11, 1}));
    EXPECT_EQ(pd->pond->tadExp, (Ints{2, 0, 5, 0}));
    EXPECT_FALSE(pd->pond->InsertCatch(42));  // now owned
}

// The insertion happens during Load, from the kind left in CaughtIndex. For 27 in slot 2, the
// codes 31, 10 and 13 grow by 700, 200 and 100. With nine slots taken, kind 11 starts the second
// group at weight 1 and leaves the full first group alone.
TEST(PondCodes, CatchBroughtHomeGoesToTheNextSlotOfItsGroup) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> saved;
        int32_t caught;
        std::vector<std::pair<std::string, int32_t>> expect;
    };
    const std::vector<Case> cases = {
        {"third tadpole of the worked example's group",
         {{"FreeTadCode", 31}, {"FreeTadCodeTens", 10}, {"FreeTadLevelCode", 13}},
         27,
         {{"FreeTadCode", 731}, {"FreeTadCodeTens", 210}, {"FreeTadLevelCode", 113}}},
        {"tenth tadpole to slot 9",
         {{"FreeTadCode", 987654321}, {"FreeTadLevelCode", 111111111}},
         11,
         {{"FreeTadCode", 987654321}, {"FreeTadCodeII", 1}, {"FreeTadCodeTensII", 1}, {"FreeTadLevelCodeII", 1}}},
        {"21 is tens 2, ones 1", {{"FreeTadCode", 1}, {"FreeTadLevelCode", 1}}, 21,
         {{"FreeTadCode", 11}, {"FreeTadCodeTens", 20}, {"FreeTadLevelCode", 11}}},
    };
    for (const Case& c : cases) {
        auto pd = std::make_unique<PondDriver>();
        for (auto& [key, value] : c.saved) pd->tw.store.SetInt(key, value);
        // The catch has to be in the store before Load, since nothing after it triggers the
        // insertion.
        pd->tw.store.SetInt("CaughtIndex", c.caught);
        pd->tw.store.SetInt("Mission", 5);
        pd->Load();
        for (auto& [key, value] : c.expect) EXPECT_EQ(pd->tw.store.GetInt(key), value) << c.what << ": " << key;
        EXPECT_EQ(pd->tw.store.GetInt("CaughtIndex"), -1) << c.what;
        Ints kinds = Occupied(*pd->pond);
        ASSERT_FALSE(kinds.empty());
        // The saved tadpoles fill the slots from 0 without gaps, so a new one in the next free
        // slot comes last.
        EXPECT_EQ(kinds.back(), c.caught) << c.what;
        EXPECT_EQ(pd->pond->numOfTadpoles, int32_t(kinds.size())) << c.what;
        ASSERT_EQ(pd->pond->comments.size(), 1u) << c.what;
        EXPECT_EQ(pd->pond->comments.front(), "Yay! You've found " + pd->pond->tadInfo->Name(c.caught)) << c.what;
    }
}

// The 36 catchable kinds of the catalogue, with one slot holding 41 (outside the
// catalogue, as a damaged save could), so kind 1 is free but no slot is.
void FillAllSlots(PondDriver& pd) {
    // 2 to 39 without 10, 20 and 30 makes 35 kinds, and 41 is the 36th. With kind 1 left out,
    // catching it can be refused only for lack of room, not as a duplicate.
    Ints kinds;
    for (int k = 2; k < 40; ++k)
        if (k % 10 != 0) kinds.push_back(k);
    kinds.push_back(41);
    // A failed ASSERT returns from this helper only, and the calling test would carry on with an
    // unfilled store.
    ASSERT_EQ(kinds.size(), 36u);
    for (int s = 0; s < 36; ++s) {
        // Each slot adds its digit at its own weight to what its group's key already holds, so
        // slots 0 and 1 with kinds 2 and 3 make a ones code of 32. The sums are right only if the
        // store starts without these codes.
        int32_t w = game::codes::Weight(s);
        auto add = [&](const char* family, int32_t digit) {
            std::string key = game::codes::KeyFor(family, s);
            pd.tw.store.SetInt(key, pd.tw.store.GetInt(key) + digit * w);
        };
        add(game::codes::Tad, kinds[size_t(s)] % 10);
        add(game::codes::Tens, kinds[size_t(s)] / 10);
        add(game::codes::Level, 1);
    }
}

// In the cases that are not full the store has no codes, so Load first puts in the starting
// tadpole of kind 1. That is what makes catching kind 1 a duplicate.
TEST(PondCodes, RefusedCatchesAreConsumedWithoutTouchingTheCodes) {
    struct Case {
        const char* what;
        int32_t caught;
        bool full;
        const char* comment;  // nullptr: no comment at all
    };
    const Case cases[] = {
        {"duplicate", 1, false, "Whoops, you can only have 1 tadpoles of the same type."},
        {"placeholder kind 10", 10, false, nullptr},
        {"kind 0", 0, false, nullptr},
        {"kind 45, outside the catalogue", 45, false, nullptr},
        {"kind 50, outside the format", 50, false, nullptr},
        {"full pond", 1, true, "Whoops, your pond is full. There's no room for another tadpole."},
    };
    for (const Case& c : cases) {
        auto pd = std::make_unique<PondDriver>();
        if (c.full) FillAllSlots(*pd);
        pd->tw.store.SetInt("CaughtIndex", c.caught);
        pd->tw.store.SetInt("Mission", 3);
        // The snapshot must be taken before Load, which can write to the same store.
        auto before = pd->tw.store.All();
        pd->Load();
        for (const char* family : {"FreeTadCode", "FreeTadCodeTens", "FreeTadLevelCode"})
            for (int g = 0; g < 4; ++g) {
                std::string key = game::codes::GroupKey(family, g);
                // A key absent from the snapshot counts as 0, so a group that was never saved must
                // still read 0 afterwards.
                int32_t was = 0;
                for (auto& e : before)
                    if (e.key == key) was = e.intValue;
                if (!c.full && key == "FreeTadCode") was = 1;  // the first-start tadpole
                if (!c.full && key == "FreeTadLevelCode") was = 1;
                EXPECT_EQ(pd->tw.store.GetInt(key), was) << c.what << ": " << key;
            }
        // A refused catch is cleared as well, so it is not offered again at the next visit.
        EXPECT_EQ(pd->tw.store.GetInt("CaughtIndex"), -1) << c.what;
        EXPECT_EQ(pd->tw.store.GetInt("Mission"), 3) << c.what;
        if (c.comment) {
            ASSERT_EQ(pd->pond->comments.size(), 1u) << c.what;
            EXPECT_EQ(pd->pond->comments[0], c.comment) << c.what;
        } else {
            EXPECT_TRUE(pd->pond->comments.empty()) << c.what;
        }
    }
}

TEST(PondCodes, FeedWritesExperienceAndLevelsBack) {
    struct Case {
        const char* what;
        int32_t levelDigit, level2Digit, expDigit;
        int32_t expectLevel, expectLevel2, expectExp, expectLevelAfter, expectReloaded;
    };
    // A level is the sum of two digits. Going from 9 to 10 leaves the first at 9 and sets the
    // second to 1. In the damaged case, adding 1 to the second digit 9 would make 10, which is a 1
    // in slot 1. The digits therefore stay 1 and 9: the fed tadpole shows level 11, but the next
    // visit reads 10 again.
    const Case cases[] = {
        {"level 1 with 1 of 2 levels up", 1, 0, 1, 2, 0, 0, 2, 2},
        {"level 3 with 0 of 4 gains one", 3, 0, 0, 3, 0, 1, 3, 3},
        {"level 9 with 7 of 8 reaches the second part", 9, 0, 7, 9, 1, 0, 10, 10},
        {"level 18 with 7 of 8 keeps its digits", 9, 9, 7, 9, 9, 0, 18, 18},
        // A damaged save: a second-part 9 under level 18 never carries into slot 1.
        {"level 10 stored as 1 + 9", 1, 9, 7, 1, 9, 0, 11, 10},
    };
    for (const Case& c : cases) {
        auto pd = StartPond({{"FreeTadCode", 1}, {"FreeTadLevelCode", c.levelDigit},
                             {"FreeTadLevelCode2", c.level2Digit}, {"FreeTadExpCode", c.expDigit},
                             {"Mission", 4}, {"CoinCount", 100}, {"CollectedCoin", 1}});
                ASSERT_TRUE(pd->FeedCompletely()) << c.what;
        EXPECT_EQ(pd->tw.store.GetInt("FreeTadLevelCode"), c.expectLevel) << c.what;
        EXPECT_EQ(pd->tw.store.GetInt("FreeTadLevelCode2"), c.expectLevel2) << c.what;
        EXPECT_EQ(pd->tw.store.GetInt("FreeTadExpCode"), c.expectExp) << c.what;
        // This is the level held by the living tadpole, which the damaged case shows can differ
        // from the one in the codes.
        EXPECT_EQ(pd->pond->SriptOfClones[0]->level, c.expectLevelAfter) << c.what;
        // What was written reads back the same at the next visit.
        pd->Load();
        EXPECT_EQ(pd->pond->tadLevel, Ints{c.expectReloaded}) << c.what;
        EXPECT_EQ(pd->pond->numOfTadpoles, 1) << c.what;
    }
}

// Each decimal place stands for one turtle. Owned counts places from zero, so 10000001 sets
// entries 0 and 7, while TurtleOfCode counts from one and gives 4 for 1000. A number like 7, which
// is not a single 1 followed by zeros, gives 0.
TEST(PondCodes, TurtleCodeDigits) {
    std::array<bool, 8> owned{};
    EXPECT_EQ(game::codes::DecodeTurtles(10000001, owned), 2);
    EXPECT_TRUE(owned[0] && owned[7]);
    // The array is reused from the call above, so the decoder has to write it afresh for the new
    // code.
    EXPECT_EQ(game::codes::DecodeTurtles(101, owned), 2);
    EXPECT_TRUE(owned[0] && owned[2] && !owned[1]);
    EXPECT_EQ(game::codes::DecodeTurtles(-5, owned), 0);
    EXPECT_EQ(game::codes::TurtleOfCode(1000), 4);
    EXPECT_EQ(game::codes::TurtleOfCode(7), 0);
}

}  // namespace
