// Notices about the game itself: shown in the middle of whatever view, kept
// across scene loads, closed by a tap or by their time.
#include <gtest/gtest.h>

#include "engine/core/Components.h"
#include "engine/core/Notice.h"
#include "game/run/ManagerGame.h"
#include "tests/support/RunDriver.h"
#include "tests/support/TestWorld.h"

using eng::Vec3;
using testing_support::TestWorld;

namespace {

TEST(Notice, FollowsTheViewAcrossSceneLoadsUntilTapped) {
    TestWorld tw;
    ASSERT_TRUE(tw.world.LoadScene(2));
    tw.world.ShowNotice("The old file was kept as /tmp/x.damaged");
    tw.Run(1);
    eng::Object* notice = tw.world.FindPath("/Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Find("Message")->Get<eng::TextLabel>()->text, "The old file was kept as /tmp/x.damaged");

    // The scene is loaded again under the same number. Getting the old pointer back shows that the
    // object itself survived, not that an equal one was built, so the pointer stays usable below.
    tw.world.LoadScene(2);
    ASSERT_EQ(tw.world.FindPath("/Notice"), notice) << "a scene load keeps it";
    eng::Object& camera = tw.world.mainCamera()->object();
    // The camera is fetched after the load and moved up with its depth kept. The frame that
    // follows gives the notice its chance to move to the new height.
    camera.SetPosition(Vec3{0.0f, 7.5f, camera.position().z});
    tw.Run(1);
    EXPECT_FLOAT_EQ(notice->position().y, 7.5f);

    tw.TapAt({0.0f, 7.5f});
    EXPECT_EQ(tw.world.FindPath("/Notice"), nullptr);
}

TEST(Notice, TheTapThatClosesItReachesNothingElse) {
    auto run = testing_support::StartRun({{"Mission", 9}});
    // Without this wait a tap might not launch anyway, and the shootUp check after the first tap
    // would prove nothing.
    ASSERT_TRUE(run->WaitLaunchable());
    run->tw.world.ShowNotice("Your progress cannot be saved right now.");
    run->tw.Run(1);
    run->tw.TapAt(run->tw.world.FindPath("/Notice")->position().xy());
    EXPECT_EQ(run->tw.world.FindPath("/Notice"), nullptr);
    EXPECT_FALSE(run->man->shootUp) << "the tadpole stays in its orbit";
    run->TapWater();
    EXPECT_TRUE(run->man->shootUp) << "the next tap launches";
}

TEST(Notice, GoesByItselfAfterItsTime) {
    TestWorld tw;
    ASSERT_TRUE(tw.world.LoadScene(2));
    tw.world.ShowNotice("Your progress cannot be saved right now.");
    tw.Run(1);
    // The duration is copied while the notice still exists. The two checks then fall about half a
    // second before and after it runs out.
    const float seconds = tw.world.FindPath("/Notice")->Get<eng::Notice>()->seconds;
    tw.RunSeconds(seconds - 0.5);
    EXPECT_NE(tw.world.FindPath("/Notice"), nullptr);
    tw.RunSeconds(1.0);
    EXPECT_EQ(tw.world.FindPath("/Notice"), nullptr);
}

}  // namespace
