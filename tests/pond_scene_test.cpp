// The pond scene's structural promises: what the pond controller, Swim and the
// panels rely on in the content.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/pond/panels/StoreDetails.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Object;

// Pads to two digits, so 7 gives "07" and the pool's names run from Tadpole00 to Tadpole35. The
// remainder by 100 drops higher digits: 123 would give "23".
std::string Two(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", i % 100);
    return text;
}

// Loads scene 1 afresh for each test, so a test may change the world without touching the next
// one.
class PondScene : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure during set-up makes the test framework skip the test body, which is why
        // the tests use the controller without checking it again.
        ASSERT_TRUE(tw.world.LoadScene(1));
        pond = tw.world.FindPath("/Pond")->Get<game::PondManager>();
        ASSERT_NE(pond, nullptr);
    }
    testing_support::TestWorld tw;
    // A plain pointer into the world held by tw. It is good for as long as that scene stays
    // loaded.
    game::PondManager* pond = nullptr;
};

TEST_F(PondScene, PoolHoldsThirtySixTadpolesWithTheChildrenSwimReads) {
    // The five sizes are fatal checks because the loop below indexes all five lists up to 35.
    ASSERT_EQ(pond->tadpoleClones.size(), 36u);
    ASSERT_EQ(pond->spriteOfClones.size(), 36u);
    ASSERT_EQ(pond->trailOfClones.size(), 36u);
    ASSERT_EQ(pond->boxOfClones.size(), 36u);
    ASSERT_EQ(pond->SriptOfClones.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        Object& t = *pond->tadpoleClones[size_t(i)];
        SCOPED_TRACE(t.Path());
        EXPECT_EQ(t.name, "Tadpole" + Two(i));
        EXPECT_EQ(t.tag, "Tadpole");
        EXPECT_FALSE(t.activeSelf());
        ASSERT_NE(t.Get<eng::Collider>(), nullptr);
        // A pool tadpole's collider has to be a circle.
        EXPECT_FALSE(t.Get<eng::Collider>()->box);
        // The parallel lists point into the same pool object, entry by entry.
        EXPECT_EQ(&pond->boxOfClones[size_t(i)]->object(), &t);
        EXPECT_EQ(&pond->SriptOfClones[size_t(i)]->object(), &t);
        EXPECT_EQ(pond->SriptOfClones[size_t(i)]->pondM.get(), pond);
        // Child order is part of the promise: Look is the tadpole's first child, the trail is
        // Look's first child and Marker its second. Inserting a child ahead of them in the scene
        // breaks this, while Head is looked up by name.
        Object* look = t.child(0);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->name, "Look");
        EXPECT_NE(look->Get<eng::Animator>(), nullptr);
        ASSERT_NE(look->child(0), nullptr);
        EXPECT_EQ(&pond->trailOfClones[size_t(i)]->object(), look->child(0));
        ASSERT_NE(look->child(1), nullptr);
        EXPECT_EQ(look->child(1)->name, "Marker");
        EXPECT_FALSE(look->child(1)->activeSelf());
        EXPECT_EQ(&pond->spriteOfClones[size_t(i)]->object(), look->Find("Head"));
        game::Swim& swim = *pond->SriptOfClones[size_t(i)];
        // Fatal, because the links are followed on the next lines.
        ASSERT_TRUE(swim.leg1 && swim.leg2 && swim.shineAnim && swim.legAnim);
        EXPECT_FALSE(swim.leg1->object().activeSelf());
        EXPECT_FALSE(swim.shineAnim->activeSelf());
        EXPECT_FALSE(swim.turtle);
    }
}

TEST_F(PondScene, TurtlesShopAndCharacterMenuLineUp) {
    ASSERT_EQ(pond->turtles.size(), 8u);
    ASSERT_EQ(pond->boxOfProduct.size(), 8u);
    ASSERT_EQ(pond->turtlePriceTag.size(), 8u);
    ASSERT_EQ(pond->alreadyGot.size(), 8u);
    // Each turtle's code is its own decimal place: 1 for the first, 10 for the second, up to
    // 10,000,000 for the eighth. The last step of the loop leaves 100,000,000, which still fits 32
    // bits.
    int32_t code = 1;
    for (int n = 1; n <= 8; ++n, code *= 10) {
        Object& turtle = pond->turtles[size_t(n - 1)]->object();
        EXPECT_EQ(turtle.name, "Turtle" + std::to_string(n));
        EXPECT_FALSE(turtle.activeSelf());
        ASSERT_NE(turtle.Get<game::Swim>(), nullptr);
        EXPECT_TRUE(turtle.Get<game::Swim>()->turtle);
        auto* details = pond->boxOfProduct[size_t(n - 1)]->object().Get<game::StoreDetails>();
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->code, code);
        EXPECT_EQ(details->index, n - 1);
    }
    ASSERT_EQ(pond->characters.size(), 40u);
    ASSERT_EQ(pond->characterTail.size(), 40u);
    ASSERT_EQ(pond->box.size(), 40u);
    // A character's stored index must equal its place in the list, from 0 to 39.
    for (int k = 0; k < 40; ++k) EXPECT_EQ(pond->characters[size_t(k)]->object().Get<game::CharacterIndex>()->index, k);
    EXPECT_EQ(pond->commentBoxes.size(), 12u);
    EXPECT_TRUE(pond->numpad);
}

TEST_F(PondScene, ButtonsAreTappableAndPanelsWaitOutOfView) {
    // At phone size a button is at least 0.8 units across.
    for (const char* path : {"/PlayButton", "/ChoosePlaceButton", "/CharacterButton", "/TopRight/Menu/Button", "/TopRight/Menu/Shop",
                             "/TopRight/Menu/Gift", "/TopRight/Menu/Credits", "/ChoosePlace/Close", "/Credit/Close", "/Feed/Button"}) {
        Object* b = tw.world.FindPath(path);
        ASSERT_NE(b, nullptr) << path;
        auto* c = b->Get<eng::Collider>();
        ASSERT_NE(c, nullptr) << path;
        // A box counts by its shorter scaled side and a circle by its diameter. A 2 by 1 box at
        // scale 0.9 measures 0.9 and passes.
        float across = c->box ? std::min(c->size.x * b->localScale().x, c->size.y * b->localScale().y)
                              : 2.0f * c->WorldRadius();
        EXPECT_GE(across, 0.8f) << path;
    }
    // The view is taken to reach 5 units up and down. The menu must sit a further 1.5 above that
    // edge.
    EXPECT_GT(tw.world.FindPath("/TopRight/Menu")->position().y, 5.0f + 1.5f);
    EXPECT_GT(tw.world.FindPath("/Credit")->position().y, 5.0f);
    EXPECT_LT(tw.world.FindPath("/Frog")->position().y, -5.0f);
}

// Every button of the pond and the run, and of the pause shown over them,
// clicks when pressed: its Press names a clip the game has.
TEST(SceneButtons, EveryPressedButtonClicks) {
    for (int scene : {1, 2}) {
        // A new world per scene, so the first scene's buttons are not counted again in the second.
        testing_support::TestWorld tw;
        ASSERT_TRUE(tw.world.LoadScene(scene));
        tw.world.Instantiate(*testing_support::SharedContent().Prefab("pause"), eng::Vec3{});
        // Counted so that a scene with no buttons at all fails instead of passing with nothing
        // checked.
        int buttons = 0;
        for (const auto& o : tw.world.objects()) {
            const auto* press = o->Get<eng::Press>();
            if (press == nullptr) continue;
            ++buttons;
            EXPECT_NE(testing_support::SharedSounds().Find(press->sound), nullptr) << o->Path();
        }
        EXPECT_GT(buttons, 0) << "scene " << scene;
    }
}

}  // namespace
