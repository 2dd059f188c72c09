// Every way between the three scenes, walked through the real scenes in one
// world, as a player moves: start-up to the pond, the pond's play button and its
// place chooser to the run, retry, home, the runner button, and the back key
// in each scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"
#include "tests/support/ServicedWorld.h"

namespace {

using eng::Object;
using testing_support::RunDriver;
using testing_support::ServicedWorld;
namespace keys = game::keys;

class Navigation : public ::testing::Test {
protected:
    RunDriver& run() { return *sw.run; }
    Object& Find(const std::string& path) {
        Object* o = sw.world().FindPath(path);
        if (o == nullptr) throw std::logic_error("no " + path + " in scene " + std::to_string(sw.world().sceneNumber()));
        return *o;
    }
    // Runs until the scene with this build number has had its first frame.
    bool ReachScene(int scene, int maxFrames = 120) {
        bool reached = run().RunUntil([&] { return sw.world().sceneNumber() == scene; }, maxFrames);
        run().tw.Run(1);
        if (scene == 2) run().man = Find("/Camera").Get<game::ManagerGame>();
        return reached;
    }
    // Loses the run and waits for the end window to be in (no revive is offered).
    void LoseToTheEndWindow() {
        game::ManagerGame& m = *run().man;
        m.starPos = m.score + 100;
        ASSERT_TRUE(run().WaitLaunchable());
        run().Lose();
        ASSERT_TRUE(run().RunUntil([&] { return m.goDown == 2; }, 240));
        run().tw.RunSeconds(1.0);
    }
    void ExpectNoMissingScene() { EXPECT_FALSE(sw.world().log().Mentions("no scene")); }

    ServicedWorld sw;
};

TEST_F(Navigation, AWholeSessionMovesBetweenTheScenesByEveryButtonAndKey) {
    sw.store().SetInt(keys::Mission, 9);  // past the frog's tutorial
    sw.StartUp(3);
    ASSERT_TRUE(ReachScene(1)) << "start-up goes on to the pond";
    run().tw.RunSeconds(12.0);  // the launch's opening camera move

    // The first pond of a launch offers the places: its play button opens the
    // chooser, whose second place starts the run there.
    run().TapObject(Find("/PlayButton"));
    run().tw.Run(2);
    ASSERT_TRUE(Find("/ChoosePlace").activeInHierarchy());
    run().TapObject(Find("/ChoosePlace/Place2"));
    run().tw.RunSeconds(0.35);
    EXPECT_EQ(sw.world().sceneNumber(), 1);
    ASSERT_TRUE(ReachScene(2, 10));
    EXPECT_EQ(sw.store().GetInt(keys::PlaceIndex), 2);

    // Until the tadpole is lost, the back key pauses the run; a tap goes on.
    sw.Back();
    run().tw.Run(2);
    EXPECT_EQ(sw.world().sceneNumber(), 2);
    ASSERT_TRUE(sw.world().paused());
    run().TapWater();
    EXPECT_FALSE(sw.world().paused());

    // Retry: the run again.
    LoseToTheEndWindow();
    eng::ObjectLink lostRun = &Find("/Camera");
    run().TapObject(Find("/EndWindow/Retry"));
    ASSERT_TRUE(ReachScene(2, 5));
    EXPECT_FALSE(lostRun) << "the run scene was loaded again";
    EXPECT_EQ(run().man->score, 0);

    // Home: the pond at once.
    LoseToTheEndWindow();
    run().TapObject(Find("/HomeButton"));
    ASSERT_TRUE(ReachScene(1, 3));

    // Later ponds of the launch: the play button starts the run in the saved place.
    run().tw.RunSeconds(1.0);
    run().TapObject(Find("/PlayButton"));
    run().tw.RunSeconds(0.35);
    EXPECT_EQ(sw.world().sceneNumber(), 1);
    ASSERT_TRUE(ReachScene(2, 10));
    EXPECT_EQ(sw.store().GetInt(keys::PlaceIndex), 2);

    // The back key after a loss: the pond.
    LoseToTheEndWindow();
    sw.Back();
    ASSERT_TRUE(ReachScene(1, 3));

    // The back key in the pond offers to leave and stays.
    run().tw.RunSeconds(1.0);
    sw.Back();
    run().tw.Run(2);
    EXPECT_EQ(sw.world().sceneNumber(), 1);
    EXPECT_TRUE(Find("/ExitGame").activeInHierarchy());

    ExpectNoMissingScene();
}

}  // namespace
