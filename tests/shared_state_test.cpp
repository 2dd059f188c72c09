// The state the scenes leave for one another belongs to one game session: a
// second session in the same process starts from its own, whatever the first did.
#include <gtest/gtest.h>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/progress/Keys.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Start-up, then the pond's first frame.
game::PondManager& StartUpToThePond(TestWorld& tw) {
    tw.world.LoadScene(0);
    tw.Run(2);
    return *tw.world.FindPath("/Pond")->Get<game::PondManager>();
}

int TurtlesShown(const game::PondManager& pond) {
    int shown = 0;
    for (auto& turtle : pond.turtles) shown += turtle && turtle->object().activeSelf() ? 1 : 0;
    return shown;
}

TEST(SharedState, TwoSessionsInOneProcessDoNotSeeEachOthersState) {
    TestWorld first;
    first.store.SetInt(game::keys::TurtleCode, 11111111);  // all eight turtles
    game::PondManager& firstPond = StartUpToThePond(first);
    ASSERT_EQ(first.shared.turtleNum, 8);
    ASSERT_TRUE(first.shared.splashScreen && first.shared.chosePlace);
    ASSERT_EQ(TurtlesShown(firstPond), 8);
    first.shared.characterMenuDown = true;
    first.shared.die = true;

    // Started while the first still runs, on a save without turtles.
    TestWorld second;
    game::PondManager& secondPond = StartUpToThePond(second);
    EXPECT_EQ(second.shared.turtleNum, 0);
    EXPECT_EQ(TurtlesShown(secondPond), 0);
    EXPECT_TRUE(secondPond.splashScreenObj->activeSelf()) << "a new session opens on the splash";
    EXPECT_FALSE(second.shared.characterMenuDown);
    EXPECT_FALSE(second.shared.die);

    // The first session goes on with its own.
    EXPECT_EQ(first.shared.turtleNum, 8);
    EXPECT_TRUE(first.shared.characterMenuDown && first.shared.die);
}

// A world handed no shared state says so instead of reaching for another's.
TEST(SharedState, AWorldHandedNoneFailsClearly) {
    TestWorld tw;
    tw.world.sessionState = nullptr;
    tw.world.LoadScene(0);
    EXPECT_THROW(tw.Run(1), std::logic_error);
}

}  // namespace
