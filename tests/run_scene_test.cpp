// The run scene as a player meets it: loaded headless from its real file,
// driven by taps at a fixed frame time.
#include <gtest/gtest.h>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "game/shell/Preloader.h"
#include "tests/support/TestWorld.h"

using eng::Object;
using eng::Vec3;
using game::ManagerGame;
using testing_support::TestWorld;
namespace keys = game::keys;

namespace {

// Checks the run scene at three depths: prefabs instantiated one by one, the loaded scene's wiring
// before a frame has run, and the state that set-up leaves after Run(1). Each test gets its own
// fixture, and so its own TestWorld. Values that set-up reads, such as the seed or a stored key,
// must be in place before Load().
class RunScene : public ::testing::Test {
protected:
    // Seeds the world's random source before the scene loads, so that draws made from it during
    // loading and set-up repeat from run to run. A test wanting another sequence changes `seed`
    // before calling this.
    ManagerGame& Load() {
        tw.world.random().Seed(seed);
        EXPECT_TRUE(tw.world.LoadScene(2));
        man = tw.world.FindPath("/Camera")->Get<ManagerGame>();
        return *man;
    }
    TestWorld tw;
    uint64_t seed = 1;
    // Null until Load() fills it in; points at the component on the scene's camera object.
    ManagerGame* man = nullptr;
};

TEST_F(RunScene, EveryPrefabAndSceneLoads) {
    const eng::Content& content = testing_support::SharedContent();
    for (const char* name : {"planet_plain", "planet_moving", "planet_rock", "planet_rings", "planet_collapse",
                             "planet_wierd", "planet_shuffle", "planet_shuffle_three", "planet_inout", "planet_small",
                             "planet_up_moving", "planet_shuffle_land", "planet_enemy", "planet_random",
                             "planet_fast", "planet_wierd_movement"}) {
        // ASSERT rather than EXPECT: the second loop dereferences these same prefabs, so a missing
        // one has to end the test here.
        ASSERT_NE(content.Prefab(name), nullptr) << name;
    }
    Load();
    for (const char* name : {"planet_plain", "planet_moving", "planet_rock", "planet_rings", "planet_collapse",
                             "planet_wierd", "planet_shuffle", "planet_shuffle_three", "planet_inout", "planet_small",
                             "planet_up_moving", "planet_shuffle_land", "planet_enemy", "planet_random",
                             "planet_fast", "planet_wierd_movement"}) {
        Object& planet = tw.world.Instantiate(*content.Prefab(name), Vec3{0, 50, 0});
        // The orbit object carrying the landing rules is the root's first child, or its
        // grandchild through a mover.
        Object* first = planet.child(0);
        ASSERT_NE(first, nullptr) << name;
        // If the first child carries AttachRocket it is the orbit itself; otherwise that child is
        // taken as the mover and its own first child is tried.
        Object* orbit = first->Get<game::AttachRocket>() != nullptr ? first : first->child(0);
        ASSERT_NE(orbit, nullptr) << name;
        EXPECT_EQ(orbit->tag, "Orbit") << name;
        EXPECT_NE(orbit->Get<game::AttachRocket>(), nullptr) << name;
        EXPECT_NE(orbit->Get<eng::Collider>(), nullptr) << name;
        EXPECT_TRUE(orbit->Get<game::AttachRocket>()->planetParent) << name;
    }
}

TEST_F(RunScene, SceneKeepsItsStructuralPromises) {
    ManagerGame& m = Load();
    // The two lists must stay the same length.
    EXPECT_EQ(m.planetClones.size(), m.planetCloneChilds.size());
    EXPECT_GE(m.planetClones.size(), 10u);
    for (auto& p : m.planetClones) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parent(), nullptr) << p->name << ": pool planets are top-level roots";
        // Stricter than the prefab test: the landing rules must sit on the first child itself,
        // with no mover in between.
        EXPECT_NE(p->child(0)->Get<game::AttachRocket>(), nullptr) << p->name;
    }
    EXPECT_EQ(m.rocket->tag, "Player");
    EXPECT_EQ(m.rocket->parent(), m.rocketPivot.get());
    EXPECT_EQ(m.tadInfo->size(), 40);
    EXPECT_EQ(m.coins.size(), 12u);
    ASSERT_TRUE(m.purpleStar);
    EXPECT_TRUE(m.endGameScene && m.spottedScene && m.caughtScene && m.caughtSceneWithInfo);
}

TEST_F(RunScene, FirstRunSetUpWritesDistanceAndPlacesTwoPlanetsAbove) {
    tw.store.SetInt(keys::PlaceIndex, 1);
    ManagerGame& m = Load();
    // Looked up before the frame runs, so the later comparison with thirdTopPlanet shows that the
    // start planet became the lowest of the three.
    Object* first = tw.world.FindPath("/PoolFirst");
    tw.Run(1);
    EXPECT_EQ(tw.store.GetInt(keys::Distance), 5);
    EXPECT_EQ(tw.store.GetInt(keys::FirstPlay), 1);
    EXPECT_EQ(m.score, 0);  // set-up leaves -1; the tadpole lands on the start planet at once
    EXPECT_EQ(m.placeNum, 1);
    EXPECT_GE(m.challengeCoolDown, 5);  // 7-9, less the two set-up spawns
    EXPECT_LE(m.challengeCoolDown, 7);
    EXPECT_EQ(m.thirdTopPlanet.get(), first);
    ASSERT_TRUE(m.secTopPlanet && m.topPlanet);
    EXPECT_NE(m.secTopPlanet.get(), m.topPlanet.get());
    float y1 = first->position().y, y2 = m.secTopPlanet->position().y, y3 = m.topPlanet->position().y;
    // The expected gap is 3.05, so 2.94 to 3.16 passes, and the same range holds for the next
    // pair.
    EXPECT_NEAR(y2 - y1, 3.5f - 0.45f, 0.11f);
    EXPECT_NEAR(y3 - y2, 3.5f - 0.45f, 0.11f);
    EXPECT_FLOAT_EQ(m.topPlanet->localScale().x, 2.15f);
    EXPECT_TRUE(m.thisRoundGotStar);
    EXPECT_GE(m.starPos, 6);
    EXPECT_LE(m.starPos, 14);
    EXPECT_EQ(m.mainTadImg->picture, m.tadInfo->Sprite(1));
}

}  // namespace
