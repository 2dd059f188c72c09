// Pausing: the game stands still with no frame time passing until a tap goes
// on; in a live run the back key pauses with a way home.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/run/ManagerGame.h"
#include "tests/support/RunDriver.h"

using testing_support::RunDriver;

namespace {

struct Paused {
    RunDriver rd;
    eng::Object& orbit() const { return *rd.tw.world.FindPath("/Pool/Orbit"); }
    Paused() {
        rd.Load();
        rd.tw.Run(30);
    }
};

TEST(Pause, NoFrameTimePassesUntilATapGoesOnAndThatTapIsTheCardsAlone) {
    Paused p;
    eng::World& world = p.rd.tw.world;
    const double time = world.time();
    const float turn = p.orbit().localRotation();
    const eng::Object* planet = p.rd.Rocket().parent();
    world.Pause();
    ASSERT_TRUE(world.paused());
    p.rd.tw.Run(120);
    EXPECT_EQ(world.time(), time) << "routines and sounds wait";
    EXPECT_EQ(world.dt(), 0.0f);
    EXPECT_EQ(p.orbit().localRotation(), turn) << "the tadpole stands where it circled";
    eng::Object* card = world.FindPath("/Pause");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Find("Hint")->activeSelf());
    EXPECT_FALSE(card->Find("Choices")->activeSelf());

    p.rd.TapWater();
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(p.rd.Rocket().parent(), planet) << "the tap that went on did not launch the tadpole";
    p.rd.tw.Run(10);
    EXPECT_GT(world.time(), time);
    EXPECT_NE(p.orbit().localRotation(), turn);
}

TEST(Pause, TheBackKeyInALiveRunOffersGoingOnOrHome) {
    Paused p;
    eng::World& world = p.rd.tw.world;
    eng::InputState back;
    back.back = true;
    world.Frame(back, 0.0);
    ASSERT_TRUE(world.paused());
    eng::Object& card = *world.FindPath("/Pause");
    EXPECT_TRUE(card.Find("Choices")->activeSelf());
    EXPECT_FALSE(card.Find("Hint")->activeSelf());
    world.Frame(back, 0.0);  // a second back while paused changes nothing
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(world.sceneNumber(), 2);

    p.rd.man->coinCount = 7;  // coins picked up in this run
    p.rd.TapObject(*card.Find("Choices/Home"));
    EXPECT_EQ(world.sceneNumber(), 1) << "home leaves the run for the pond";
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(world.store().GetInt("CoinCount"), 0) << "an abandoned run banks nothing";
}

}  // namespace
