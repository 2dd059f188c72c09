// The tadpole's limit markers, pickups and hyper-jump flight, the hazards, the
// recycler below the view and the score-bar remover, each on a small world built
// by hand. The run controller sits disabled on the camera: its fields are the
// shared state, and its set-up would need the whole run scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/store/MemoryStore.h"
#include "game/GameTypes.h"
#include "game/SharedState.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "game/run/actors/DetectLimit.h"
#include "game/run/actors/Die.h"
#include "game/run/actors/DisableOrbit.h"
#include "game/run/actors/ScoreBarDown.h"
#include "game/run/actors/StarCollected.h"

namespace {

using eng::Object;
using eng::Vec2;
using game::ManagerGame;

// A run in miniature: the camera with the run controller, and the player's
// tadpole with its collider and DetectLimit.
struct RunWorld {
    eng::MemoryStore store;
    eng::Content content{MIREFEN_ASSETS_DIR};
    eng::SoundBank sounds;
    game::SharedState shared;
    eng::World world{store, content, sounds};
    Object& camera = world.CreateObject("Camera");
    ManagerGame& man = camera.Add<ManagerGame>();
    Object& tadpole = world.CreateObject("Tadpole");
    game::DetectLimit& limit = tadpole.Add<game::DetectLimit>();
    eng::Collider& box = tadpole.Add<eng::Collider>();
    eng::AudioSource& au = tadpole.Add<eng::AudioSource>();

    RunWorld() {
        world.sessionState = &shared;
        world.fixedStep = true;
        world.log().echo = false;
        man.enabled = false;
        tadpole.tag = "Player";
        box.radius = 0.2f;
        limit.man = &man;
        limit.au = &au;
        limit.normalCollect = "coin";
        limit.specialCollect = "star";
        limit.zap = "zap";
    }

    void Frame() { world.Frame(eng::InputState{}, 0); }
    void RunFor(double seconds) {
        double end = world.time() + seconds;
        while (world.time() < end) Frame();
    }
    // A collider with this tag, centred on a world point.
    Object& Trigger(const std::string& tag, Vec2 at, Object* parent = nullptr) {
        Object& o = world.CreateObject(tag, parent);
        o.tag = tag;
        o.SetPosition(at);
        o.Add<eng::Collider>().radius = 0.2f;
        return o;
    }
    // The tadpole meets a marker for one frame; the marker is then put away.
    void Touch(const std::string& tag) {
        Object& marker = Trigger(tag, tadpole.position().xy());
        Frame();
        marker.SetActive(false);
    }
};

class RunLimits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game::RegisterGameTypes();
    }
};

// ------------------------------------------------------------------ side markers

TEST_F(RunLimits, SideMarkersTurnTheSwingOnlyAfterTheTopAndOnlyOnce) {
    struct Case {
        const char* marker;
        bool passedTop, left;
        bool leftAfter;
        int checkAfter;
    };
    const Case cases[] = {
        {"LimitLeft", false, false, false, 0},  // before the top: nothing
        {"LimitRight", false, true, true, 0},
        {"LimitLeft", true, false, true, 1},    // turns, counted
        {"LimitLeft", true, true, true, 0},     // already turned: nothing
        {"LimitRight", true, true, false, 0},   // turns back
        {"LimitRight", true, false, false, 0},  // already turned back: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + (c.passedTop ? " after the top" : " before the top") +
                     (c.left ? ", left" : ", right"));
        RunWorld w;
        w.man.passedTop = c.passedTop;
        w.man.left = c.left;
        w.Touch(c.marker);
        EXPECT_EQ(w.man.left, c.leftAfter);
        EXPECT_EQ(w.man.checkWithNum, c.checkAfter);
        EXPECT_EQ(w.man.passedTop, c.passedTop);
    }
}

TEST_F(RunLimits, SecondLeftMarkerSinceTheTopRepairsAStuckSwing) {
    RunWorld w;
    Object& orbit = w.world.CreateObject("Orbit");
    orbit.tag = "Orbit";
    orbit.SetPosition(Vec2{0.5f, 1.0f});
    w.tadpole.SetParent(&orbit);
    w.tadpole.SetLocalPosition(Vec2{0.0f, 1.2f});
    orbit.SetLocalRotation(130.0f);

    w.Touch("LimitTop");
    w.Touch("LimitLeft");
    w.Touch("LimitRight");
    EXPECT_FALSE(w.world.log().Contains("BUGG"));
    w.Touch("LimitLeft");

    EXPECT_TRUE(w.world.log().Contains("BUGG"));
    EXPECT_FLOAT_EQ(orbit.rotation(), 0.0f);
    EXPECT_NEAR(w.tadpole.position().x, 0.5f, 1e-4f);  // back at the top of its planet
    EXPECT_NEAR(w.tadpole.position().y, 2.2f, 1e-4f);
    EXPECT_FALSE(w.man.left);
    EXPECT_EQ(w.man.checkWithNum, 0);
}

TEST_F(RunLimits, TopMarkerBetweenLeftMarkersKeepsTheSwingHealthy) {
    RunWorld w;
    w.Touch("LimitTop");
    w.Touch("LimitLeft");
    w.Touch("LimitRight");
    w.Touch("LimitTop");
    w.Touch("LimitLeft");
    EXPECT_FALSE(w.world.log().Contains("BUGG"));
    EXPECT_TRUE(w.man.left);
    EXPECT_EQ(w.man.checkWithNum, 1);
}

TEST_F(RunLimits, TopMarkerOutsideAHyperJumpOnlyMarksThePassage) {
    RunWorld w;
    Object& orbit = w.world.CreateObject("Orbit");
    w.tadpole.SetParent(&orbit);
    w.man.checkWithNum = 1;
    w.Touch("LimitTop");

    EXPECT_TRUE(w.man.passedTop);
    EXPECT_EQ(w.man.checkWithNum, 0);
    EXPECT_TRUE(w.box.enabled);
    EXPECT_TRUE(w.man.rocketRotate);
    EXPECT_TRUE(w.man.localRocketRotate);
    EXPECT_FALSE(w.man.spawnPlanet || w.man.spawnAnotherPlanet || w.man.spawnPlanetAfterJump);
    EXPECT_FALSE(w.man.planetToLookAt);
    w.RunFor(0.5);
    EXPECT_EQ(w.tadpole.parent(), &orbit);
}

// ------------------------------------------------------------------ hyper jump

// The whole flight: stop at the top marker, turn upright, leave the planet, fly up
// with the collider off to just above the landing planet, then +4 and collider on.
// Both facings are covered: the left side turns through 360 degrees to upright.
TEST_F(RunLimits, HyperJumpFlightFromEitherSide) {
    for (float facing : {90.0f, 270.0f}) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        RunWorld w;
        Object& orbit = w.world.CreateObject("Orbit");
        orbit.tag = "Orbit";
        orbit.SetPosition(Vec2{0.7f, 0.0f});
        w.tadpole.SetParent(&orbit);
        w.tadpole.SetLocalPosition(Vec2{0.0f, 1.2f});
        w.tadpole.SetLocalRotation(facing);
        Object& landing = w.world.CreateObject("Landing");
        landing.SetPosition(Vec2{0.7f, 8.0f});
        w.man.toLandAfterHyper = &landing;
        Object& scoreLabel = w.world.CreateObject("Score");
        w.man.scoreText = &scoreLabel.Add<eng::TextLabel>();
        w.man.hyperJump = true;
        w.man.disbleClickForManyRings = true;
        w.man.specialRotate1 = true;
        w.man.score = 10;

        w.Touch("LimitTop");
        double start = w.world.time();
        EXPECT_FALSE(w.box.enabled);
        EXPECT_TRUE(w.man.spawnPlanet && w.man.spawnAnotherPlanet && w.man.spawnPlanetAfterJump);
        EXPECT_FLOAT_EQ(w.man.planetAfterJumpXPos, 0.7f);
        EXPECT_EQ(w.man.planetToLookAt.get(), &w.tadpole);
        EXPECT_FALSE(w.man.rocketRotate);
        EXPECT_FALSE(w.man.localRocketRotate);
        w.man.spawnPlanet = w.man.spawnAnotherPlanet = false;  // the spawner served them

        // DelayJump: detached 0.2 s after the top marker, two more spawns and the zap at 0.3 s
        // (each wait ends on the first frame that reaches it, so the checks leave a frame of slack).
        w.RunFor(start + 0.15 - w.world.time());
        EXPECT_EQ(w.tadpole.parent(), &orbit);
        w.RunFor(start + 0.25 - w.world.time());
        EXPECT_EQ(w.tadpole.parent(), nullptr);
        EXPECT_FALSE(w.man.spawnPlanet || w.man.spawnAnotherPlanet);
        w.RunFor(start + 0.4 - w.world.time());
        EXPECT_TRUE(w.man.spawnPlanet && w.man.spawnAnotherPlanet);
        EXPECT_EQ(w.au.clip, "zap");
        EXPECT_FLOAT_EQ(w.au.pitch, 1.6f);

        // The flight ends just above the landing planet (its y + 0.5).
        int frames = 0;
        while (!w.box.enabled && frames++ < 600) {
            EXPECT_EQ(w.man.score, 10);
            w.Frame();
        }
        ASSERT_TRUE(w.box.enabled) << "the flight never ended";
        EXPECT_GT(w.tadpole.position().y, 8.5f);
        EXPECT_LT(w.tadpole.position().y, 9.0f);
        EXPECT_FLOAT_EQ(w.tadpole.position().x, 0.7f);
        EXPECT_FLOAT_EQ(w.tadpole.localRotation(), 0.0f);
        EXPECT_EQ(w.man.score, 14);
        EXPECT_EQ(scoreLabel.Get<eng::TextLabel>()->text, "14");
        EXPECT_TRUE(w.man.passedTop);
        EXPECT_FALSE(w.man.hyperJump);
        EXPECT_FALSE(w.man.disbleClickForManyRings);
        EXPECT_FALSE(w.man.specialRotate1);
        EXPECT_TRUE(w.man.afterHyperJumpNoShiftDown);

        // The landing clears passedTop; DelayPassTop sets it again 0.2 s after the flight.
        w.man.passedTop = false;
        w.RunFor(0.15);
        EXPECT_FALSE(w.man.passedTop);
        w.RunFor(0.1);
        EXPECT_TRUE(w.man.passedTop);
        // The flight is over: the tadpole no longer rises.
        float y = w.tadpole.position().y;
        w.RunFor(0.2);
        EXPECT_FLOAT_EQ(w.tadpole.position().y, y);
    }
}

// ------------------------------------------------------------------ pickups

TEST_F(RunLimits, CoinIsPickedUpAndCounted) {
    RunWorld w;
    Object& label = w.world.CreateObject("CoinText");
    w.limit.coinText = &label.Add<eng::TextLabel>();
    w.man.coinCount = 2;
    w.au.pitch = 1.6f;
    Object& holder = w.world.CreateObject("CoinHolder");
    Object& coin = w.Trigger("Coin", w.tadpole.position().xy(), &holder);
    uint64_t plays = w.au.playSerial;
    w.Frame();

    EXPECT_FALSE(coin.activeSelf());
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_EQ(w.man.coinCount, 3);
    EXPECT_EQ(w.limit.coinText->text, "3");
    EXPECT_EQ(w.au.clip, "coin");
    EXPECT_FLOAT_EQ(w.au.pitch, 1.0f);
    EXPECT_EQ(w.au.playSerial, plays + 1);
}

TEST_F(RunLimits, StarPickupLightsTheHeldSlotsAndCountsTheStar) {
    struct Case {
        int32_t held;             // "PurpleStar" before the pickup
        int slotsShown;
        const char* text;
    };
    // A stored count beyond the five slots (video stars, or a damaged save) lights
    // the whole bar and still reads "5 | 5".
    const Case cases[] = {{0, 0, "1 | 5"}, {2, 2, "3 | 5"}, {4, 4, "5 | 5"}, {5, 5, "5 | 5"}, {900, 5, "5 | 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("held " + std::to_string(c.held));
        RunWorld w;
        w.store.SetInt(game::keys::PurpleStar, c.held);
        Object& bar = w.world.CreateObject("StarBar", &w.camera);
        bar.SetActive(false);
        w.limit.starParent = &bar;
        w.limit.cam = &w.camera;
        w.camera.SetPosition(Vec2{0.0f, 3.0f});
        Object& starLabel = w.world.CreateObject("StarText");
        w.man.starText = &starLabel.Add<eng::TextLabel>();

        Object& planet = w.world.CreateObject("Planet");
        Object& holder = w.world.CreateObject("StarHolder", &planet);
        Object& star = w.Trigger("Star", w.tadpole.position().xy() + Vec2{0.1f, 0.0f}, &holder);
        auto& flight = star.Add<game::StarCollected>();
        flight.enabled = false;  // its flight to the slot is not under test here
        w.limit.starCollected = &flight;
        std::vector<Object*> slots;
        for (int i = 0; i < 5; ++i) {
            Object& slot = w.world.CreateObject("Slot" + std::to_string(i), &bar);
            slot.SetActive(false);
            flight.stars.emplace_back(&slot);
            slots.push_back(&slot);
        }
        Vec2 starAt = star.position().xy();
        w.Frame();

        for (int i = 0; i < 5; ++i) EXPECT_EQ(slots[size_t(i)]->activeSelf(), i < c.slotsShown) << "slot " << i;
        EXPECT_EQ(w.store.GetInt(game::keys::PurpleStar), c.held + 1);
        EXPECT_EQ(flight.currentIndex, c.held);
        EXPECT_EQ(star.parent(), &w.camera);
        EXPECT_NEAR(star.position().x, starAt.x, 1e-5f);
        EXPECT_NEAR(star.position().y, starAt.y, 1e-5f);
        EXPECT_TRUE(flight.collected);
        EXPECT_TRUE(bar.activeSelf());
        EXPECT_TRUE(w.man.caughtStar);
        EXPECT_EQ(w.man.starText->text, c.text);
        EXPECT_EQ(w.au.clip, "star");

        // The bar closes 6 s after the pickup.
        w.RunFor(5.9);
        EXPECT_TRUE(bar.activeSelf());
        w.RunFor(0.2);
        EXPECT_FALSE(bar.activeSelf());
    }
}

// ------------------------------------------------------------------ hazards

TEST_F(RunLimits, HazardEndsTheRunAndDropsOnlyALandedPlanet) {
    struct Case {
        const char* name;
        const char* tag;
        bool hasPlanet, landed;
        bool die, drops;
    };
    const Case cases[] = {
        {"no planet", "Player", false, false, true, false},
        {"planet ahead", "Player", true, false, true, false},
        {"landed planet", "Player", true, true, true, true},
        {"not the player", "Coin", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.tadpole.tag = c.tag;
        Object& orbit = w.world.CreateObject("Orbit");
        auto& planet = orbit.Add<game::AttachRocket>();
        planet.enabled = false;
        planet.shiftedDown = c.landed;
        Object& hazard = w.Trigger("Untagged", w.tadpole.position().xy());
        auto& die = hazard.Add<game::Die>();
        if (c.hasPlanet) die.att = &planet;
        w.Frame();

        EXPECT_EQ(w.shared.die, c.die);
        EXPECT_EQ(planet.driftDown, c.drops);
        EXPECT_FLOAT_EQ(planet.driftSpeed, c.drops ? 10.0f : 0.05f);
    }
}

// ------------------------------------------------------------------ recycler

// A pool planet as the spawner hands it out: root, orbit object with AttachRocket
// and a collider, pad, and pickups placed by its landing.
struct PoolPlanet {
    Object& root;
    Object& orbit;
    Object& pad;
    game::AttachRocket& att;
};

PoolPlanet MakePlanet(RunWorld& w, Vec2 at) {
    Object& root = w.world.CreateObject("Planet");
    root.SetPosition(at);
    Object& orbit = w.Trigger("Orbit", at, &root);
    Object& pad = w.world.CreateObject("Pad", &root);
    auto& att = orbit.Add<game::AttachRocket>();
    att.enabled = false;
    att.planetParent = &pad;
    return {root, orbit, pad, att};
}

// A pickup in its holder, placed on the planet the way AttachRocket places it.
Object& PlacedPickup(RunWorld& w, Object& planetRoot, const std::string& name) {
    Object& holder = w.world.CreateObject(name + "Holder", &planetRoot);
    holder.SetLocalRotation(200.0f);
    Object& pickup = w.world.CreateObject(name, &holder);
    pickup.SetLocalPosition(Vec2{1.9f, 0.0f});
    return pickup;
}

struct Recycler {
    Object& object;
    game::DisableOrbit& disable;
};

Recycler MakeRecycler(RunWorld& w, float y) {
    Object& o = w.world.CreateObject("Recycler");
    o.SetPosition(Vec2{0.0f, y});
    auto& c = o.Add<eng::Collider>();
    c.box = true;
    c.size = {20.0f, 1.0f};
    return {o, o.Add<game::DisableOrbit>()};
}

TEST_F(RunLimits, RecyclerEndsTheRunAndResetsAPoolPlanetWithTheTadpoleOnIt) {
    RunWorld w;
    w.tadpole.SetPosition(Vec2{0.0f, 20.0f});  // keeps the tadpole's own collider out of reach
    PoolPlanet p = MakePlanet(w, Vec2{0.3f, -6.0f});
    w.tadpole.SetParent(&p.orbit);
    Recycler r = MakeRecycler(w, -6.0f);
    r.disable.planetToRecognize.emplace_back(&p.root);
    r.disable.attachScript.emplace_back(&p.att);

    std::vector<Object*> coins, corals;
    for (int i = 0; i < 3; ++i) coins.push_back(&PlacedPickup(w, p.root, "Coin" + std::to_string(i)));
    for (int i = 0; i < 2; ++i) corals.push_back(&PlacedPickup(w, p.root, "Coral" + std::to_string(i)));
    coins[1]->SetActive(false);  // picked up
    p.att.coin1 = coins[0];
    p.att.coin2 = coins[1];
    p.att.coin3 = coins[2];
    p.att.coral1 = corals[0];
    p.att.coral2 = corals[1];
    Object& star = PlacedPickup(w, p.root, "Star");
    Object& below = w.world.CreateObject("Below");
    p.pad.SetLocalScale(Vec2{2.5f, 2.5f});
    p.att.gotStar = p.att.shiftDown = p.att.shiftedDown = p.att.attached = p.att.driftDown = true;
    p.att.bounceOutScale = {2.9f, 2.9f};
    p.att.shiftPos = {0.3f, -7.0f};
    p.att.setPos = 1.2f;
    p.att.setScale = 2.15f;
    p.att.skippedPlanet = &below;
    p.att.star = &star;
    p.att.driftSpeed = 10.0f;
    p.att.laserAppeared = true;
    w.Frame();

    EXPECT_TRUE(w.shared.die);
    EXPECT_FALSE(p.root.activeSelf());
    EXPECT_EQ(p.pad.localScale().x, 1.0f);
    EXPECT_EQ(p.pad.localScale().y, 1.0f);
    for (Object* pickup : {coins[0], coins[1], coins[2], corals[0], corals[1]}) {
        SCOPED_TRACE(pickup->name);
        EXPECT_TRUE(pickup->activeSelf());
        EXPECT_EQ(pickup->localPosition().xy(), (Vec2{0.87f, 0.0f}));
        ASSERT_NE(pickup->parent(), nullptr);
        EXPECT_EQ(pickup->parent()->parent(), nullptr);
        EXPECT_FALSE(pickup->parent()->activeSelf());
    }
    EXPECT_FALSE(p.att.coin1 || p.att.coin2 || p.att.coin3 || p.att.coral1 || p.att.coral2);
    EXPECT_FALSE(p.att.gotStar || p.att.shiftDown || p.att.shiftedDown || p.att.attached || p.att.driftDown);
    EXPECT_EQ(p.att.bounceOutScale, Vec2{});
    EXPECT_EQ(p.att.shiftPos, Vec2{});
    EXPECT_EQ(p.att.setPos, 0.0f);
    EXPECT_EQ(p.att.setScale, 0.0f);
    EXPECT_FALSE(p.att.skippedPlanet);
    // Kept for the planet's next use.
    EXPECT_FLOAT_EQ(p.att.driftSpeed, 10.0f);
    EXPECT_TRUE(p.att.laserAppeared);
    EXPECT_EQ(p.att.star.get(), &star);
    EXPECT_EQ(star.parent()->parent(), &p.root);
}

// Coins come on some recycled pool planets; two coin planets in a row show them on
// opposite sides, and a planet without coins puts the side back.
TEST_F(RunLimits, RecycledPoolPlanetsAlternateTheirCoinSide) {
    RunWorld w;
    w.tadpole.SetPosition(Vec2{0.0f, 20.0f});
    PoolPlanet p = MakePlanet(w, Vec2{0.0f, -6.0f});
    Recycler r = MakeRecycler(w, -6.0f);
    r.disable.planetToRecognize.emplace_back(&w.camera);  // not this planet: the match is by root
    r.disable.planetToRecognize.emplace_back(&p.root);
    r.disable.attachScript.emplace_back(nullptr);
    r.disable.attachScript.emplace_back(&p.att);

    p.root.SetActive(false);  // waiting in the pool
    bool side = false;
    int withCoins = 0, pairs = 0;
    bool lastHadCoins = false;
    for (int i = 0; i < 40; ++i) {
        w.Frame();               // a frame in the pool ends the previous contact
        p.root.SetActive(true);  // back from the pool, inside the recycler: it enters again
        p.att.gotCoins = false;
        w.Frame();
        ASSERT_FALSE(p.root.activeSelf());
        EXPECT_FALSE(w.shared.die);  // nothing was on the planet
        side = p.att.gotCoins ? !side : false;
        EXPECT_EQ(p.att.coinRightSide, side) << "recycle " << i;
        if (p.att.gotCoins && lastHadCoins) ++pairs;
        lastHadCoins = p.att.gotCoins;
        withCoins += p.att.gotCoins ? 1 : 0;
    }
    EXPECT_GT(withCoins, 5);
    EXPECT_LT(withCoins, 25);
    EXPECT_GT(pairs, 0);
}

TEST_F(RunLimits, RecyclerSwitchesOffAPlanetOutsideThePoolAndRemovesItOnceNothingRidesOnIt) {
    for (bool carriesACoralHolder : {true, false}) {
        SCOPED_TRACE(carriesACoralHolder ? "a scene object rides on it" : "nothing rides on it");
        RunWorld w;
        w.tadpole.SetPosition(Vec2{0.0f, 20.0f});
        // Scene objects exist before any clone.
        Object& holder = w.world.CreateObject("CoralHolder");
        // A moving planet: the mover sits between the root and the orbit object.
        Object& root = w.world.CreateObject("MovingPlanet");
        Object& mover = w.world.CreateObject("Mover", &root);
        Object& orbit = w.Trigger("Orbit", Vec2{0.0f, -6.0f}, &mover);
        if (carriesACoralHolder) holder.SetParent(&mover);
        auto& att = orbit.Add<game::AttachRocket>();
        att.enabled = false;
        att.attached = att.shiftedDown = true;
        att.setScale = 2.5f;
        eng::ObjectLink rootLink(&root);
        MakeRecycler(w, -6.0f);
        w.Frame();

        EXPECT_FALSE(w.shared.die);
        if (!carriesACoralHolder) {
            EXPECT_FALSE(rootLink) << "a single-use planet nothing can reach is removed";
            continue;
        }
        ASSERT_TRUE(rootLink);
        EXPECT_FALSE(root.activeSelf());
        EXPECT_TRUE(mover.activeSelf());
        EXPECT_TRUE(att.attached && att.shiftedDown);
        EXPECT_EQ(att.setScale, 2.5f);
    }
}

TEST_F(RunLimits, RecyclerSendsBackgroundPiecesUpAndRemovesLines) {
    RunWorld w;
    w.tadpole.SetPosition(Vec2{0.0f, 20.0f});
    MakeRecycler(w, -6.0f);
    Object& water = w.Trigger("WaterPattern", Vec2{0.4f, -6.0f});
    Object& flower = w.Trigger("Flower", Vec2{1.5f, -6.0f});
    eng::ObjectLink line = &w.Trigger("Line", Vec2{-1.0f, -6.0f});
    Object& player = w.Trigger("Player", Vec2{-2.0f, -6.0f});
    w.Frame();

    EXPECT_FLOAT_EQ(water.localPosition().x, 0.4f);
    EXPECT_NEAR(water.localPosition().y, 16.26f, 1e-4f);
    EXPECT_NEAR(flower.position().y, 16.26f, 1e-4f);
    EXPECT_GE(flower.position().x, -2.0f);
    EXPECT_LE(flower.position().x, 2.1f);
    EXPECT_FALSE(line);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_EQ(player.position().xy(), (Vec2{-2.0f, -6.0f}));
}

TEST_F(RunLimits, ScoreBarRemoverHidesOnlyScoreBars) {
    RunWorld w;
    w.tadpole.SetPosition(Vec2{0.0f, 20.0f});
    Object& remover = w.Trigger("Untagged", Vec2{0.0f, -6.0f});
    remover.Add<game::ScoreBarDown>();
    Object& bar = w.Trigger("ScoreBar", Vec2{0.1f, -6.0f});
    Object& coin = w.Trigger("Coin", Vec2{-0.1f, -6.0f});
    w.Frame();

    EXPECT_FALSE(bar.activeSelf());
    EXPECT_TRUE(coin.activeSelf());
}

}  // namespace
