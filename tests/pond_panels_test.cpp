// The pond's panels: the prefabs' contract paths, the tadpole info panel, the
// shop and menu pages, the pan, the coin boxes and the gift keypad.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/pond/panels/Follow.h"
#include "game/pond/panels/NumPad.h"
#include "game/pond/panels/PageManager.h"
#include "game/pond/panels/StoreDetails.h"
#include "game/pond/panels/StoreManager.h"
#include "tests/support/PanelWorld.h"

namespace {

using eng::Object;
using testing_support::PanelWorld;

std::string Two(int i) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", i);
    return text;
}

TEST(PondPanelPrefabs, CarryTheLinkedPathsTagsAndData) {
    PanelWorld pw;
    for (int k = 0; k < 40; ++k) {
        Object& c = pw.Find("/CharacterMenu/Strip/Character" + Two(k));
        EXPECT_EQ(c.tag, "Character");
        ASSERT_NE(c.Get<game::CharacterIndex>(), nullptr);
        EXPECT_EQ(c.Get<game::CharacterIndex>()->index, k);
        ASSERT_NE(c.Get<eng::Collider>(), nullptr);
        EXPECT_FALSE(c.Get<eng::Collider>()->enabled);
        EXPECT_NE(c.Find("Tail"), nullptr);
        EXPECT_NE(c.Get<eng::Sprite>(), nullptr);
    }
    int code = 1;
    for (int n = 1; n <= 8; ++n, code *= 10) {
        Object& buy = pw.Find("/Shop/Strip/Turtles/Buy" + std::to_string(n));
        EXPECT_EQ(buy.tag, "BuyTurtle");
        const auto* d = buy.Get<game::StoreDetails>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code, code);
        EXPECT_EQ(d->index, n - 1);
        EXPECT_FALSE(d->detailName.empty());
        EXPECT_NE(buy.Find("Price")->Get<eng::TextLabel>(), nullptr);
        EXPECT_FALSE(buy.Find("Owned")->activeSelf());
    }
    for (auto [path, tag] : {std::pair{"/Shop/Strip/TurtleUp", "TurtleUp"}, {"/Shop/Strip/TurtleDown", "TurtleDown"},
                             {"/Shop/Strip/Next", "Next"}, {"/Shop/Strip/Corals/Basic", "Basic"},
                             {"/Shop/Strip/Corals/Premium", "Premium"}, {"/Shop/Close", "CloseStore"},
                             {"/Shop/Confirmation/Yes", "Buy"}, {"/Shop/Confirmation/No", "NoBuy"},
                             {"/CharacterMenu/Back", "CharacterMenuBack"}, {"/CharacterMenu/PageOne", "PageOne"},
                             {"/CharacterMenu/PageTwo", "PageTwo"}})
        EXPECT_EQ(pw.Find(path).tag, tag) << path;
    EXPECT_NE(pw.Find("/Shop/Strip/Turtles").Get<game::StoreManager>(), nullptr);
    EXPECT_NE(pw.Find("/Shop/Confirmation/Question").Get<eng::TextLabel>(), nullptr);
    EXPECT_NE(pw.Find("/CharacterMenu").Get<game::PageManager>(), nullptr);
    EXPECT_FALSE(pw.Find("/Shop").activeSelf());
    EXPECT_FALSE(pw.Find("/CharacterMenu").activeSelf());
}

}  // namespace
