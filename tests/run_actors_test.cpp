// The small behaviours of the run and the shell: planet drivers, the free and
// enemy tadpoles, run effects, the daily hunt and the navigation widgets. Each
// test builds a tiny world by hand, runs frames and checks what the player sees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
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
#include "game/progress/TimeStamp.h"
#include "game/run/DailyMission.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/EnemyTadpole.h"
#include "game/run/actors/Flower.h"
#include "game/run/actors/FreeTadpole.h"
#include "game/run/actors/GoToCoinText.h"
#include "game/run/actors/InOut.h"
#include "game/run/actors/Invincible.h"
#include "game/run/actors/MovingPlanet.h"
#include "game/run/actors/RandomPos.h"
#include "game/run/actors/Rotate.h"
#include "game/run/actors/ShufflePos.h"
#include "game/run/actors/StarCollected.h"
#include "game/run/actors/WaterPatternBug.h"
#include "game/shell/AudioManager.h"
#include "game/shell/ClickToDisable.h"
#include "game/shell/ClickToWeb.h"
#include "game/shell/DelayDisable.h"
#include "game/shell/DestroyWhenClick.h"
#include "game/shell/Home.h"
#include "game/shell/RandomInfo.h"
#include "game/shell/Retry.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;
using eng::Object;
using eng::Vec2;

// Records what the run controller's flags read at its own set-up time, standing in
// for ManagerGame (order 0), whose set-up needs a whole run scene.
class SetupProbe : public eng::Behaviour {
public:
    // Must be linked before the first frame, because set-up follows it without a check.
    eng::Link<game::ManagerGame> man;
    bool sawSpotted = false;
    bool sawDailyMission = false;
    void Setup() override {
        sawSpotted = man->spotted;
        sawDailyMission = man->dailyMission;
    }
};

// The framework calls this once for each suite built on the fixture, so the flag keeps the types
// from being defined again in the same process.
void RegisterTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    game::RegisterGameTypes();
    eng::Registry::Define<SetupProbe>("RunActorsSetupProbe");
}

// A content folder whose pond and run scenes hold one marker object each, so a
// scene change can be seen without building the real scenes.
const std::string& MarkerScenes() {
    // Owns a temporary folder: the constructor makes and fills it, the destructor deletes it.
    struct Folder {
        fs::path path;
        Folder() {
            // mkdtemp overwrites the six X characters in place with a unique ending, so it needs
            // the string's writable buffer and the finished path is read back from it.
            std::string pattern = (fs::temp_directory_path() / "mirefen-actors-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
            path = pattern;
            fs::create_directories(path / "scenes");
            std::ofstream(path / "scenes" / "pond.json") << R"({ "objects": [ { "name": "PondMarker" } ] })";
            std::ofstream(path / "scenes" / "run.json") << R"({ "objects": [ { "name": "RunMarker" } ] })";
            text = path.string();
        }
        ~Folder() {
            // This form of remove_all reports through the error code instead of throwing, which
            // matters in a destructor.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        // Kept as a member so that the function can return a reference that stays good after it
        // ends.
        std::string text;
    };
    // Built on the first call and shared by later ones. It is destroyed at normal process exit,
    // which is when the folder goes.
    static Folder folder;
    return folder.text;
}

// A small world with no scene loaded. Tests add objects by hand, link the behaviours' fields, then
// step frames. Set-up runs inside the frames, so links and start values have to be in place before
// the first one.
class ActorsTest : public ::testing::Test {
protected:
    // The folder is a parameter so that a derived fixture can swap in other scenes.
    explicit ActorsTest(const std::string& assets = MIREFEN_ASSETS_DIR) : content(assets) {
        world.sessionState = &shared;
        // Makes a frame advance the clock by the same fixed step however fast the machine is,
        // which the exact times in these tests depend on.
        world.fixedStep = true;
        // Lines are still recorded, and the daily hunt tests read them back. They are just not
        // printed.
        world.log().echo = false;
    }
    static void SetUpTestSuite() { RegisterTestTypes(); }

    // The position is in world space for a root object and relative to the parent for a child.
    Object& Make(const std::string& name, Vec2 at, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        if (parent == nullptr)
            o.SetPosition(at);
        else
            o.SetLocalPosition(at);
        return o;
    }
    eng::Collider& AddCollider(Object& o, float radius) {
        auto& c = o.Add<eng::Collider>();
        c.radius = radius;
        return c;
    }
    // A run controller whose set-up never runs: tests set its fields directly.
    game::ManagerGame& Controller() {
        auto& man = Make("Controller", {}).Add<game::ManagerGame>();
        man.enabled = false;
        return man;
    }

    // No input and no elapsed time are passed in. The clock still moves, by the fixed step of 1/60
    // s.
    void Frame() { world.Frame(eng::InputState{}, 0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the world's clock reaches t seconds.
    void RunUntil(double t) {
        while (world.time() < t - 1e-9) Frame();
    }
    // A tap costs one whole frame, so the clock has moved on when it returns. The world point is
    // converted to a screen point because input arrives in screen terms.
    void Tap(Vec2 at) {
        eng::InputState in;
        in.tap = true;
        in.held = true;
        in.pointer = world.WorldToScreen(at);
        world.Frame(in, 0);
    }

    eng::MemoryStore store;
    eng::Content content;
    eng::SoundBank sounds;
    game::SharedState shared;
    // Declared last so that it is destroyed first: the store, content, sounds and shared state it
    // was given outlive it.
    eng::World world{store, content, sounds};
};

// ============================================================ moving and special planets

TEST_F(ActorsTest, TwoPositionShuffleSwingsAroundTheCentreLineWhateverItsSpawnX) {
    struct Case {
        Object* planet;
        Object* leftMarker;
        Object* rightMarker;
        game::ShufflePos* shuffle;
    };
    std::vector<Case> cases;
    // Spawn points left, near the middle and right. If the swing were measured from the spawn
    // point, these three would not all land at plus or minus their offset.
    for (float spawnX : {-4.0f, 0.3f, 5.0f}) {
        Object& planet = Make("Planet", {spawnX, 3.0f});
        Object& l = Make("Left", {-1.0f, 0.0f}, &planet);
        Object& r = Make("Right", {1.0f, 0.0f}, &planet);
        auto& shuffle = planet.Add<game::ShufflePos>();
        shuffle.leftCircle = &l;
        shuffle.rightCircle = &r;
        cases.push_back({&planet, &l, &r, &shuffle});
    }

    RunUntil(0.39);  // just before the first flip at 0.4 s
    std::vector<float> firstSide;
    for (auto& c : cases) {
        // Drawn at random between 1 and 2 during set-up, so later checks compare with the drawn
        // value.
        float offset = c.shuffle->offset;
        EXPECT_GE(offset, 1.0f);
        EXPECT_LE(offset, 2.0f);
        // The markers leave the planet during set-up. As children they would move along with it
        // and could not serve as fixed goals.
        EXPECT_EQ(c.leftMarker->parent(), nullptr);
        EXPECT_EQ(c.rightMarker->parent(), nullptr);
        EXPECT_NEAR(c.leftMarker->position().x, -offset, 1e-5);
        EXPECT_NEAR(c.rightMarker->position().x, offset, 1e-5);
        Vec2 at = c.planet->position().xy();
        // The planet glides to its goal, so it gets a small tolerance, while the markers are
        // placed directly.
        EXPECT_NEAR(std::abs(at.x), offset, 0.02f);
        EXPECT_FLOAT_EQ(at.y, 3.0f);
        // The first side may be either one. It is remembered per planet so that the later checks
        // can expect the opposite side, then the same side again.
        firstSide.push_back(at.x > 0 ? 1.0f : -1.0f);
    }
    RunUntil(1.15);  // after the flip at 0.4 s, before the next at 1.6 s
    // Flips are 1.2 s apart, at 0.4 and 1.6 s, and by 1.15 s the planet has had time to settle on
    // the other side.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(cases[i].planet->position().x, -firstSide[i] * cases[i].shuffle->offset, 0.01f);
    RunUntil(2.2);  // after the flip at 1.6 s
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(cases[i].planet->position().x, firstSide[i] * cases[i].shuffle->offset, 0.01f);
}

TEST_F(ActorsTest, ThreePositionShuffleGoesRightTopLeftAndTheTopStaysWithin18) {
    struct Case {
        Object* planet;
        Object* top;
        float sideOffset = 0.0f;
    };
    std::vector<Case> cases;
    std::vector<game::ShufflePos*> shuffles;
    // Twenty planets, so that some draw is likely to exceed 1.8. The test fails further down if
    // none does, since the cap would not have been exercised.
    for (int i = 0; i < 20; ++i) {
        Object& planet = Make("Planet", {0.5f, 1.0f});
        auto& shuffle = planet.Add<game::ShufflePos>();
        Object& top = Make("Top", {}, &planet);
        shuffle.leftCircle = &Make("Left", {}, &planet);
        shuffle.rightCircle = &Make("Right", {}, &planet);
        // This link is what sets the planet apart from the two-position kind above.
        shuffle.thirdCircle = &top;
        cases.push_back({&planet, &top});
        shuffles.push_back(&shuffle);
    }
    // One frame is enough for set-up to place the markers.
    Frame();
    bool capped = false;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Read from the marker because the behaviour's own offset ends up capped. For a draw of
        // 1.95 the sides stand at plus and minus 1.95, the offset reads 1.8 and the top is at
        // height 2.8.
        float side = shuffles[i]->rightCircle->position().x;
        cases[i].sideOffset = side;
        EXPECT_NEAR(shuffles[i]->leftCircle->position().x, -side, 1e-5);
        EXPECT_GE(side, 1.0f);
        EXPECT_LE(side, 2.0f);
        EXPECT_FLOAT_EQ(shuffles[i]->offset, std::min(side, 1.8f));
        EXPECT_NEAR(cases[i].top->position().x, 0.0f, 1e-5);
        EXPECT_NEAR(cases[i].top->position().y, 1.0f + std::min(side, 1.8f), 1e-5);
        capped = capped || side > 1.8f;
    }
    EXPECT_TRUE(capped) << "no draw above 1.8; the cap went untested";

    // These lambdas capture nothing, which lets them be passed as plain function pointers to the
    // checker below.
    auto right = [](float side) { return Vec2{side, 1.0f}; };
    auto top = [](float side) { return Vec2{0.0f, 1.0f + std::min(side, 1.8f)}; };
    auto left = [](float side) { return Vec2{-side, 1.0f}; };
    auto expectAt = [&](double t, Vec2 (*where)(float), const char* name) {
        // Time runs forward only, so the calls below have to come in rising order.
        RunUntil(t);
        for (auto& c : cases) {
            Vec2 want = where(c.sideOffset);
            EXPECT_NEAR(c.planet->position().x, want.x, 0.01f) << name << " at " << t;
            EXPECT_NEAR(c.planet->position().y, want.y, 0.01f) << name << " at " << t;
        }
    };
    // One move every 1.2 s from set-up.
    expectAt(1.15, right, "right");
    expectAt(2.35, top, "top");
    expectAt(3.55, left, "left");
    // The fourth stop is the first one again, which shows that the route loops.
    expectAt(4.75, right, "right");
}

TEST_F(ActorsTest, MovingPlanetTurnsBackTheFrameAfterPassingALimit) {
    // Starts 0.1 short of the right limit and heading right, so the first turn comes early.
    Object& planet = Make("Planet", {0.9f, 2.0f});
    Object& orbit = Make("Orbit", {});
    auto& mover = planet.Add<game::MovingPlanet>();
    mover.movingLeft = true;
    mover.leftCircle = &Make("LeftMarker", {-1.0f, 2.0f});
    mover.rightCircle = &Make("RightMarker", {1.0f, 2.0f});
    mover.myOrbit = &orbit;
    mover.left = false;

    std::vector<float> xs;
    // 600 frames are 10 s of world time. The orbit must match the planet exactly after each frame,
    // not trail behind it.
    for (int i = 0; i < 600; ++i) {
        Frame();
        xs.push_back(planet.position().x);
        ASSERT_EQ(orbit.position().xy(), planet.position().xy());
        ASSERT_FLOAT_EQ(planet.position().y, 2.0f);
    }
    EXPECT_GE(mover.moveSpeed, 0.5f);
    EXPECT_LE(mover.moveSpeed, 1.8f);
    int turns = 0;
    // Stops one short of the end because the frame after a crossing is read too.
    for (size_t i = 1; i + 1 < xs.size(); ++i) {
        // A crossing goes from on or inside a limit to outside it, such as 0.99 to 1.01. The
        // overshoot itself is allowed, but the next position must be nearer the centre.
        if ((xs[i] > 1.0f && xs[i - 1] <= 1.0f) || (xs[i] < -1.0f && xs[i - 1] >= -1.0f)) {
            ++turns;
            // Heading back from the very next frame.
            EXPECT_LT(std::abs(xs[i + 1]), std::abs(xs[i])) << "frame " << i;
        }
    }
    EXPECT_GE(turns, 2);
}

TEST_F(ActorsTest, VerticalMovingPlanetStartingOutsideItsLimitsHeadsBackToThem) {
    // Two units above the upper limit, so a turn that needed a crossing from inside would not
    // happen here.
    Object& planet = Make("Planet", {0.0f, 3.0f});
    auto& mover = planet.Add<game::MovingPlanet>();
    mover.upCircle = &Make("Up", {0.0f, 1.0f});
    mover.downCircle = &Make("Down", {0.0f, -1.0f});
    mover.down = false;  // first heading further away, upwards

    Frame();
    float afterFirst = planet.position().y;
    // The first frame still follows the starting direction. The turn shows in the second.
    EXPECT_GT(afterFirst, 3.0f);
    Frame();
    EXPECT_LT(planet.position().y, afterFirst);
    RunUntil(12.0);
    // The 0.05 beyond each limit leaves room for the one step that passes it before the planet
    // turns.
    EXPECT_GE(planet.position().y, -1.05f);
    EXPECT_LE(planet.position().y, 1.05f);
}

TEST_F(ActorsTest, InOutColliderIsOffFromTheStartOfShrinkingUntilBackWithin005Of22) {
    Object& planet = Make("Planet", {});
    planet.SetLocalScale(Vec2{2.2f, 2.2f});
    auto& col = AddCollider(planet, 0.5f);
    auto& inOut = planet.Add<game::InOut>();
    inOut.CirCol = &col;

    float previous = 2.2f;
    float smallest = 2.2f;
    // This and the next flag record that the growing phase and the return were really seen, so the
    // checks in the loop cannot pass by skipping them.
    bool offWhileGrowing = false;
    bool backOn = false;
    while (world.time() < 3.6) {
        Frame();
        // Comparing with the last frame's size tells shrinking from growing without reading the
        // behaviour's own state.
        float sx = planet.localScale().x;
        if (col.enabled) {
            // Landable only at exactly full size.
            ASSERT_EQ(planet.localScale().x, 2.2f) << "t=" << world.time();
            // Exact equality on purpose: nearing 2.2 is not enough, the size must be set to it by
            // the time the collider comes on.
            ASSERT_EQ(planet.localScale().y, 2.2f);
            // Counts only after a real shrink, because the collider is also on at the start.
            if (smallest < 1.0f) backOn = true;
        }
        if (sx < previous) {
            ASSERT_FALSE(col.enabled) << "shrinking with the collider on, t=" << world.time();
        }
        // Below 2.15 the planet is still more than 0.05 short of full size, so the collider has to
        // be off while it grows through this range.
        if (sx > previous && sx < 2.15f) offWhileGrowing = offWhileGrowing || !col.enabled;
        smallest = std::min(smallest, sx);
        previous = sx;
    }
    EXPECT_LT(smallest, 0.6f);
    EXPECT_TRUE(offWhileGrowing);
    EXPECT_TRUE(backOn);
}

TEST_F(ActorsTest, RandomPosJumpsSidewaysOnlyWhenFullyShrunkThenGrowsBack) {
    Object& planet = Make("Planet", {0.0f, 4.0f});
    planet.SetLocalScale(Vec2{2.2f, 2.2f});
    auto& col = AddCollider(planet, 0.5f);
    auto& mover = planet.Add<game::RandomPos>();
    mover.CirCol = &col;

    float x = 0.0f;
    int jumps = 0;
    while (world.time() < 6.0) {
        Frame();
        Vec2 at = planet.position().xy();
        ASSERT_FLOAT_EQ(at.y, 4.0f);
        if (col.enabled) {
            ASSERT_EQ(planet.localScale().x, 2.2f) << "t=" << world.time();
        }
        // Sideways movement of any size counts as a jump, so a slow drift would fail the size
        // check at once.
        if (at.x != x) {
            ++jumps;
            // Exactly 0.3, the fully shrunk size. The direction flag must already have turned to
            // growing in the same frame.
            EXPECT_EQ(planet.localScale().x, 0.3f) << "jumped before it was fully shrunk";
            EXPECT_FALSE(mover.inOut);
            EXPECT_GE(at.x, -2.2f);
            EXPECT_LE(at.x, 2.2f);
            x = at.x;
        }
    }
    // Jumps are about 1.7 s apart, so the next would fall near 6.95 s, after this loop has ended.
    EXPECT_EQ(jumps, 3);  // at about 1.85, 3.55 and 5.25 s
    // Late enough for the planet to be full size again, yet before the next jump.
    RunUntil(6.8);
    EXPECT_TRUE(col.enabled);
}

TEST_F(ActorsTest, RotateDrawsWholeDegreeStartsAndSpeedsThatMayBeZero) {
    std::vector<game::Rotate*> plain, random;
    for (int i = 0; i < 20; ++i) {
        auto& r = Make("Plain", {}).Add<game::Rotate>();
        r.speed = 10.0f;
        plain.push_back(&r);
    }
    // Sixty draws over eight possible speeds, so that a zero is very likely to turn up.
    for (int i = 0; i < 60; ++i) {
        auto& r = Make("Random", {}).Add<game::Rotate>();
        r.speed = 10.0f;
        r.randomStart = true;
        random.push_back(&r);
    }
    Frame();  // set-up, then one step
    // Set-up and the first step share a frame, so the start angle is found by taking that step
    // back off: at speed 10 it is 10/60, about 0.17 degrees.
    auto startAngle = [&](game::Rotate* r) {
        return eng::WrapDegrees(r->object().localRotation() - r->speed * world.dt());
    };
    float plainStart = startAngle(plain[0]);
    for (auto* r : plain) {
        float a = startAngle(r);
        EXPECT_NEAR(a, std::round(a), 1e-3);
        // Starts run from -30 to 39 degrees. Wrapped angles put the negative ones at 330 and up,
        // hence the two ranges.
        EXPECT_TRUE(a <= 39.001f || a >= 329.999f) << a;
        // Without a random start the speed stays as it was set.
        EXPECT_EQ(r->speed, 10.0f);
    }
    std::set<float> speeds;
    std::vector<std::pair<game::Rotate*, float>> still;
    for (auto* r : random) {
        float a = startAngle(r);
        EXPECT_NEAR(a, std::round(a), 1e-3);
        speeds.insert(r->speed);
        if (r->speed == 0.0f) still.emplace_back(r, r->object().localRotation());
    }
    // The even numbers from -8 to 6. Zero among them is legal and means a planet that stands
    // still.
    for (float s : speeds) EXPECT_TRUE(s >= -8.0f && s <= 6.0f && std::fmod(s, 2.0f) == 0.0f) << s;
    // Without a zero speed the standstill check below would have nothing to test.
    ASSERT_FALSE(still.empty()) << "no zero speed drawn";
    Frames(60);
    for (auto& [r, angle] : still) EXPECT_EQ(r->object().localRotation(), angle);
    // 61 steps have run, the set-up frame and 60 more, so the turn is about 10.17 degrees. The
    // angle difference is used because the sum may pass 360.
    EXPECT_NEAR(eng::DeltaAngle(plain[0]->object().localRotation(), plainStart + 10.0f * 61.0f / 60.0f), 0.0f, 1e-3);
}

TEST_F(ActorsTest, FlowerBouncesSidewaysOnEveryContactWhateverTheTag) {
    Object& flower = Make("Flower", {});
    AddCollider(flower, 0.2f);
    flower.Add<game::Flower>();
    Object& tadpole = Make("Tadpole", {5.0f, 0.0f});
    tadpole.tag = "Player";
    AddCollider(tadpole, 0.2f);

    // Runs ten frames, so each call also moves the flower on. It returns the sideways distance,
    // whose sign is the direction.
    auto drift = [&] {
        Vec2 before = flower.position().xy();
        Frames(10);
        Vec2 after = flower.position().xy();
        EXPECT_GT(after.y, before.y);  // the upward drift never turns
        return after.x - before.x;
    };
    EXPECT_GT(drift(), 0.0f);
    // Contact is made by placing the tadpole on the flower. The next frame notices it and turns
    // the drift.
    tadpole.SetPosition(flower.position().xy());
    Frame();
    EXPECT_LT(drift(), 0.0f);
    tadpole.SetPosition(Vec2{5.0f, 0.0f});
    Frame();
    // A parting contact that also counted would have turned the flower back to the right here.
    EXPECT_LT(drift(), 0.0f);  // leaving is no contact
    tadpole.SetPosition(flower.position().xy());
    Frame();
    EXPECT_GT(drift(), 0.0f);
}

// ============================================================ free and enemy tadpoles

TEST_F(ActorsTest, FreeTadpoleSpinsItsPlanetClockwiseAndSettlesFacingTheOrbit) {
    Object& orbit = Make("Orbit", {1.0f, 2.0f});
    // Placed at 0.3 from the orbit's centre, inside the 0.7 where it is expected to settle.
    Object& free = Make("Free", {0.0f, 0.3f}, &orbit);
    auto& tad = free.Add<game::FreeTadpole>();
    tad.attached = true;
    tad.turnFirst = true;
    tad.scaleUp = true;

    RunUntil(1.0);
    // 100 degrees in one second, negative being clockwise. Taking the difference makes -100 and
    // 260 count as the same angle.
    EXPECT_NEAR(eng::DeltaAngle(orbit.localRotation(), -100.0f), 0.0f, 0.01f);
    EXPECT_NEAR(eng::DeltaAngle(free.localRotation(), 90.0f), 0.0f, 0.1f);
    EXPECT_NEAR(free.localPosition().y, 0.7f, 0.02f);
    // The flag clears itself once growing is done.
    EXPECT_FALSE(tad.scaleUp);
    EXPECT_EQ(free.parent(), &orbit);
}

TEST_F(ActorsTest, TouchedFreeTadpoleIsCaughtAndEscapesNineLeftEighteenUp) {
    auto& man = Controller();
    man.spotted = true;
    // The index must reach the save as CaughtIndex when the tadpole is touched.
    man.spottedIndex = 17;
    Object& caughtWindow = Make("CaughtWindow", {});
    man.caughtScene = &caughtWindow;

    Object& orbit = Make("Orbit", {1.0f, 1.3f});
    Object& free = Make("Free", {0.0f, 0.7f}, &orbit);
    auto& cir = AddCollider(free, 0.3f);
    auto& anim = free.Add<eng::Animator>();
    auto& tad = free.Add<game::FreeTadpole>();
    tad.attached = true;
    tad.turnFirst = true;
    tad.man = &man;
    tad.cir = &cir;
    tad.anim = &anim;
    Object& cue = Make("Cue", {});
    // Hidden first, so that its showing up can be put down to the catch.
    cue.SetActive(false);
    tad.cue = &cue;
    // Kept far off for the first frames, so that set-up finishes before any contact.
    Object& player = Make("Player", {-3.0f, -3.0f});
    player.tag = "Player";
    AddCollider(player, 0.2f);
    Frames(3);

    player.SetPosition(free.position().xy());
    Frame();
    EXPECT_TRUE(tad.collected);
    EXPECT_TRUE(cue.activeSelf()) << "the catch shows where it happens";
    EXPECT_EQ(cue.position().xy(), free.position().xy());
    EXPECT_TRUE(man.caught);
    // The catch ends the sighting in the same frame.
    EXPECT_FALSE(man.spotted);
    EXPECT_EQ(man.window.get(), &caughtWindow);
    EXPECT_EQ(store.GetInt(game::keys::CaughtIndex), 17);

    // The escape is measured from here, so the position is taken before the next frame moves
    // anything.
    Vec2 caughtAt = free.position().xy();
    Frame();
    EXPECT_EQ(free.parent(), nullptr);
    // The catch takes two frames: the first records it, the second lets go of the planet, passes
    // from one flag to the other and switches the collider off so that no further contact can
    // follow.
    EXPECT_FALSE(tad.attached);
    EXPECT_FALSE(tad.collected);
    EXPECT_TRUE(tad.collected2);
    EXPECT_FALSE(cir.enabled);
    EXPECT_EQ(anim.speed, 2.0f);

    float goalY = caughtAt.y + 18.0f;
    Vec2 last{};
    int frames = 0;
    // The frame limit ends the loop if the goal is missed, and the test then fails on the active
    // state.
    while (free.activeSelf() && frames < 4000) {
        // Checked before each frame, so the tadpole must vanish in the very frame that brings it
        // within 0.1.
        EXPECT_GE(std::abs(free.position().y - goalY), 0.1f) << "still active inside 0.1 of the escape height";
        last = free.position().xy();
        Frame();
        ++frames;
    }
    ASSERT_FALSE(free.activeSelf());
    Vec2 end = free.position().xy();
    EXPECT_LT(std::abs(end.y - goalY), 0.1f);
    EXPECT_GE(std::abs(last.y - goalY), 0.1f);
    // The path goes one unit left for two up. Stopping up to 0.1 short in height therefore leaves
    // up to 0.05 sideways, and 0.06 covers that.
    EXPECT_NEAR(end.x, caughtAt.x - 9.0f, 0.06f);
    // The unit vector along the path, about (-0.45, 0.89). The tadpole's nose should point along
    // it.
    Vec2 heading = Vec2{-9.0f, 18.0f} * (1.0f / Vec2{-9.0f, 18.0f}.Length());
    EXPECT_NEAR(free.up().x, heading.x, 0.01f);
    EXPECT_NEAR(free.up().y, heading.y, 0.01f);
}

class EnemyTest : public ActorsTest {
protected:
    // Plain pointers to things owned by the world.
    struct Chase {
        game::ManagerGame* man;
        Object* player;
        Object* enemy;
        game::EnemyTadpole* tad;
    };
    // Each call makes its own controller, so several chases with different scores can run side by
    // side. The enemy starts at height 5.
    Chase MakeChase(Vec2 playerAt, int32_t score = 0) {
        auto& man = Controller();
        man.camOffset = 1.5f;
        man.score = score;
        Object& player = Make("Player", playerAt);
        Object& enemy = Make("Enemy", {0.0f, 5.0f});
        auto& tad = enemy.Add<game::EnemyTadpole>();
        tad.tadToFollow = &player;
        tad.man = &man;
        return {&man, &player, &enemy, &tad};
    }
};

TEST_F(EnemyTest, WaitsStillUntilThePlayerIsWithinOneBelowThenStartsByScore) {
    struct Case {
        int32_t score;
        float speed;
    };
    // Scores on both sides of each step: 20 gives 0.3, 21 and 30 give 0.6, and 31 gives 1.3. The
    // player waits at 3.9, which is 1.1 below the enemy and just too far.
    std::vector<std::pair<Chase, Case>> chases;
    for (Case c : {Case{20, 0.3f}, Case{21, 0.6f}, Case{30, 0.6f}, Case{31, 1.3f}})
        chases.emplace_back(MakeChase({2.0f, 3.9f}, c.score), c);
    Frames(30);
    for (auto& [chase, c] : chases) {
        EXPECT_FALSE(chase.tad->startCatch);
        EXPECT_EQ(chase.enemy->position().xy(), (Vec2{0.0f, 5.0f}));
        EXPECT_EQ(chase.enemy->localRotation(), 0.0f);
        // The waiting value. The start of the chase replaces it with the speed for the score.
        EXPECT_EQ(chase.tad->followSpeed, 2.0f);
        // The camera offset is kept at set-up so that it can be put back when the chase ends.
        EXPECT_EQ(chase.tad->storeCamOffset, 1.5f);
        // Now 0.9 below, inside the limit. All players are moved before the one shared frame that
        // follows.
        chase.player->SetPosition(Vec2{2.0f, 4.1f});
    }
    Frame();
    for (auto& [chase, c] : chases) {
        EXPECT_TRUE(chase.tad->startCatch) << c.score;
        EXPECT_FLOAT_EQ(chase.tad->followSpeed, c.speed) << c.score;
        EXPECT_EQ(chase.man->camOffset, 3.0f);
        EXPECT_EQ(chase.enemy->position().xy(), (Vec2{0.0f, 5.0f})) << "the start frame moves nothing";
    }
    Frame();
    // The player is lower, at 4.1, yet the enemy climbs first: it swims where it is pointing and
    // has to turn before it can come down.
    for (auto& [chase, c] : chases) EXPECT_GT(chase.enemy->position().y, 5.0f);
}

TEST_F(EnemyTest, AddSpeedGainsThenStopsAndTheChaserKeepsTurning) {
    // The player is already above the enemy, so the chase begins in the first frame, at the
    // slowest speed because the score is 0.
    Chase chase = MakeChase({3.0f, 5.5f});
    Frame();  // the chase starts
    ASSERT_TRUE(chase.tad->startCatch);
    double t0 = world.time();
    struct Sample {
        // Seconds since the chase began, not world time.
        double at;
        float speed;
        float turn;
    };
    // Changes fall at 0.9, 1.3, ... 2.9, 3.3, 4.3, 5.3, 6.3, 8.3, 10.3, 11.3, ... 16.3 and 17.3 s.
    for (Sample s : {Sample{0.85, 0.3f, 5.0f}, Sample{0.95, 0.5f, 5.0f}, Sample{3.25, 1.5f, 5.0f},
                     Sample{5.25, 1.9f, 5.0f}, Sample{5.35, 2.1f, 6.0f}, Sample{6.35, 2.3f, 7.0f},
                     Sample{8.35, 2.6f, 8.0f}, Sample{10.25, 2.6f, 8.0f}, Sample{10.35, 2.9f, 9.0f},
                     Sample{11.35, 2.5f, 9.0f}, Sample{16.35, 0.5f, 9.0f}, Sample{17.25, 0.5f, 9.0f},
                     Sample{17.35, 0.0f, 9.0f}}) {
        // The samples rise in time because the clock cannot go back. Six gains of 0.2 take 0.3 to
        // 1.5 by 3.25 s, and further gains reach 2.9 after 10.3 s. Then six drops of 0.4 bring it
        // to 0.5, and the last change stops it.
        RunUntil(t0 + s.at);
        EXPECT_NEAR(chase.tad->followSpeed, s.speed, 1e-4) << "at " << s.at << " s";
        // Turning quickens by one at 5.3, 6.3, 8.3 and 10.3 s and stays at 9 while the speed
        // falls.
        EXPECT_EQ(chase.tad->turnSpeed, s.turn) << "at " << s.at << " s";
    }
    // Standing still, it still turns to face the player wherever the player goes.
    Vec2 stoppedAt = chase.enemy->position().xy();
    chase.player->SetPosition(stoppedAt + Vec2{-3.0f, 1.0f});
    RunUntil(t0 + 20.0);
    EXPECT_EQ(chase.tad->followSpeed, 0.0f);
    EXPECT_EQ(chase.enemy->position().xy(), stoppedAt);
    Vec2 toPlayer = Vec2{-3.0f, 1.0f} * (1.0f / Vec2{-3.0f, 1.0f}.Length());
    Vec2 up = chase.enemy->up();
    // The dot product of two unit vectors. Above 0.999 means they are less than about 2.6 degrees
    // apart.
    EXPECT_GT(up.x * toPlayer.x + up.y * toPlayer.y, 0.999f);
    EXPECT_TRUE(chase.tad->startCatch);
}

TEST_F(EnemyTest, ALostRunFreezesTheChaser) {
    Chase chase = MakeChase({3.0f, 5.5f});
    // The lost run is signalled through the shared session state, not through the controller.
    shared.die = true;
    while (world.time() < 3.0) {
        Frame();
        ASSERT_EQ(chase.enemy->position().xy(), (Vec2{0.0f, 5.0f})) << "t=" << world.time();
    }
    // The chase has started but makes no headway, so this flag alone does not mean that the enemy
    // is moving.
    EXPECT_TRUE(chase.tad->startCatch);
}

TEST_F(EnemyTest, GivesUpWhenThePlayerIsMoreThanTenAbove) {
    Chase chase = MakeChase({0.5f, 5.5f});
    RunUntil(0.5);
    ASSERT_TRUE(chase.tad->startCatch);
    ASSERT_EQ(chase.man->camOffset, 3.0f);
    // Measured from where the enemy is now, since it has been swimming for half a second. 10.5 is
    // just past the limit of 10.
    chase.player->SetPosition(Vec2{0.5f, chase.enemy->position().y + 10.5f});
    Frame();
    EXPECT_FALSE(chase.tad->startCatch);
    // Back to the value kept at set-up, undoing the wider view of the chase.
    EXPECT_EQ(chase.man->camOffset, 1.5f);
    // Giving up also hides the enemy, in the same frame.
    EXPECT_FALSE(chase.enemy->activeSelf());
    // Set to -90 degrees, then this frame's one turn toward the player.
    EXPECT_LT(std::abs(eng::DeltaAngle(chase.enemy->localRotation(), 270.0f)), 10.0f);
}

// ============================================================ run effects

// True when every channel moved from `before` toward `target` (or already sat on it).
::testing::AssertionResult Heads(Color before, Color after, Color target) {
    const float b[] = {before.r, before.g, before.b, before.a};
    const float a[] = {after.r, after.g, after.b, after.a};
    const float t[] = {target.r, target.g, target.b, target.a};
    for (int i = 0; i < 4; ++i) {
        // A channel already on its target cannot get nearer, so it is skipped.
        if (std::abs(b[i] - t[i]) < 1e-5f) continue;
        // Standing still counts as failure too. With target 0, going from 0.5 to 0.4 passes while
        // staying at 0.5 does not.
        if (std::abs(a[i] - t[i]) >= std::abs(b[i] - t[i]))
            return ::testing::AssertionFailure() << "channel " << i << " went " << b[i] << " -> " << a[i]
                                                 << ", not toward " << t[i];
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ActorsTest, InvincibleCyclesRedBlueGreenYellowAndRestartsOnANewRevive) {
    Object& tadpole = Make("Tadpole", {});
    auto& head = tadpole.Add<eng::Sprite>();
    auto& trail = tadpole.Add<eng::Trail>();
    // White in all channels, so that a move toward black or toward any of the colours shows up in
    // some channel.
    trail.endColor = {1, 1, 1, 1};
    auto& invi = tadpole.Add<game::Invincible>();
    invi.tadHead = &head;
    invi.trail = &trail;
    invi.startInvi = true;
    Frame();
    // The flag is a request: the behaviour clears it when it takes it up, and setting it again
    // asks for a restart.
    EXPECT_FALSE(invi.startInvi);
    double t0 = world.time();

    const Color black{0, 0, 0, 0}, red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    const Color yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    // Checks the colour's heading on every frame whose time (from `from`) lies in [lo, hi].
    auto expectHeading = [&](double from, double lo, double hi, Color target, const char* name) {
        // Goes on while one more frame would still end inside the window, so the next call starts
        // from there. Windows must therefore be given in rising order.
        while (world.time() + eng::World::kFixedStep <= from + hi + 1e-9) {
            // Both colours are taken before the frame, because the check is about the direction of
            // change and not the value reached.
            Color headBefore = head.color, trailBefore = trail.endColor;
            Frame();
            // Frames before the window are run but not judged. The gaps between windows leave room
            // around each change of target, which comes every 0.1 s.
            if (world.time() < from + lo - 1e-9) continue;
            EXPECT_TRUE(Heads(headBefore, head.color, target)) << name << " at " << world.time() - from;
            EXPECT_TRUE(Heads(trailBefore, trail.endColor, target)) << name << " at " << world.time() - from;
        }
    };
    // A first revive aims at transparent black until the first colour is set.
    expectHeading(t0, 0.0, 0.095, black, "black");
    expectHeading(t0, 0.13, 0.195, red, "red");
    expectHeading(t0, 0.23, 0.245, blue, "blue");

    // Asked for while blue is the target, shortly before the change to green was due.
    invi.startInvi = true;
    Frame();
    double restart = world.time();
    // The cycle starts over: the last colour (blue) stays aimed at for 0.1 s,
    // where the old cycle would have turned green.
    expectHeading(restart, 0.03, 0.095, blue, "blue after restart");
    expectHeading(restart, 0.13, 0.195, red, "red after restart");
    expectHeading(restart, 0.23, 0.295, blue, "blue");
    expectHeading(restart, 0.33, 0.395, green, "green");
    expectHeading(restart, 0.43, 0.495, yellow, "yellow");
    expectHeading(restart, 0.53, 0.595, red, "red again");
}

TEST_F(ActorsTest, StarFliesToItsSlotAndVanishesOnlyWithinPointOneOnBothAxes) {
    // Each slot is already within reach on one axis only.
    for (Vec2 slotAt : {Vec2{0.05f, 3.0f}, Vec2{3.0f, 0.05f}}) {
        // The slots are 0.05 away on one axis and 3 on the other. A star that looked at a single
        // axis would vanish at once for one of them.
        Object& slot = Make("Slot", slotAt);
        slot.SetActive(false);
        auto& star = Make("Star", {0.0f, 0.0f}).Add<game::StarCollected>();
        star.stars = {&slot};
        star.collected = true;
        // Has to hold on both axes, and is worked out from positions so that it does not depend on
        // the star's own flags.
        auto inReach = [&] {
            Vec2 at = star.object().position().xy();
            return std::abs(at.x - slotAt.x) < 0.1f && std::abs(at.y - slotAt.y) < 0.1f;
        };
        int frames = 0;
        while (star.object().activeSelf() && frames < 1000) {
            // Checked before each frame, so the frame that brings the star into reach must also be
            // the one that hides it.
            EXPECT_FALSE(inReach()) << "in reach but still flying";
            EXPECT_FALSE(slot.activeSelf());
            Frame();
            ++frames;
        }
        ASSERT_FALSE(star.object().activeSelf());
        EXPECT_TRUE(inReach());
        // Arrival lights the slot, which was hidden before.
        EXPECT_TRUE(slot.activeSelf());
    }
}

TEST_F(ActorsTest, StarWithASlotIndexOutsideTheBarStaysWhereItIs) {
    Object& slot = Make("Slot", {1.0f, 3.0f});
    slot.SetActive(false);
    std::vector<game::StarCollected*> stars;
    // The bar has one slot, so 1 is just past the end, 5 is far past it and -1 is before the
    // start.
    for (int32_t index : {1, 5, -1}) {
        auto& star = Make("Star", {0.0f, 0.0f}).Add<game::StarCollected>();
        star.stars = {&slot};
        star.currentIndex = index;
        star.collected = true;
        stars.push_back(&star);
    }
    Frames(200);
    for (auto* star : stars) {
        // A star with no slot to go to neither flies off nor disappears.
        EXPECT_TRUE(star->object().activeSelf()) << star->currentIndex;
        EXPECT_EQ(star->object().position().xy(), (Vec2{0.0f, 0.0f})) << star->currentIndex;
    }
    EXPECT_FALSE(slot.activeSelf());
}

TEST_F(ActorsTest, WaterPatternFollowsOnlyWhileTheViewIsMoreThanFiveAbove) {
    // 4.9 above the pattern, just short of the distance at which it starts to follow.
    Object& view = Make("View", {0.0f, 4.9f});
    Object& pattern = Make("Pattern", {1.5f, 0.0f});
    pattern.Add<game::WaterPatternBug>().cam = &view;
    Frames(60);
    EXPECT_EQ(pattern.position().xy(), (Vec2{1.5f, 0.0f}));

    view.SetPosition(Vec2{0.0f, 6.0f});
    // Counted from the current time, since a second has already gone by.
    RunUntil(world.time() + 10.0);
    Vec2 at = pattern.position().xy();
    // With the view at 6 the gap closes to 5 when the pattern reaches height 1. It then stops, at
    // most a small step beyond.
    EXPECT_GE(at.y, 1.0f);   // climbed until the view was no longer 5 above
    EXPECT_LT(at.y, 1.02f);
    EXPECT_LT(at.x, 1.5f);   // and drifted toward the centre line
    EXPECT_GT(at.x, 0.0f);
}

TEST_F(ActorsTest, CoinChainWakesTheNextCoinAfterPointTwoSeconds) {
    Object& label = Make("CoinLabel", {0.0f, 10.0f});
    Object& box = Make("Box", {2.0f, 0.0f});
    Object& second = Make("Second", {}, &box);
    Object& first = Make("First", {}, &box);
    // Both coins start as children of the box, and the first holds the link that wakes the second.
    auto& a = first.Add<game::GoToCoinText>();
    auto& b = second.Add<game::GoToCoinText>();
    a.coinText = b.coinText = &label;
    a.partnerCoin = &second;
    a.reset = b.reset = true;
    second.SetActive(false);
    // Half a unit higher than its label, so there is nothing left to climb.
    Object& above = Make("Above", {0.0f, 10.5f});
    above.Add<game::GoToCoinText>().coinText = &label;

    Frame();
    EXPECT_FALSE(above.activeSelf()) << "a coin above its label is done at once";
    // A reset coin leaves its box, so its flight no longer depends on the box.
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_FALSE(a.reset);
    RunUntil(0.2);
    EXPECT_FALSE(second.activeSelf());
    // Still in the box as well as hidden: it detaches when it wakes, not along with the first
    // coin.
    EXPECT_EQ(second.parent(), &box);
    RunUntil(0.25);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(second.parent(), nullptr);
    EXPECT_GT(second.position().y, 0.0f);
    EXPECT_TRUE(first.activeSelf());
    RunUntil(2.0);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    // The object is only switched off, so its last position can still be read. It ended at the
    // label's height of 10.
    EXPECT_GT(first.position().y, 9.9f);
}

// ============================================================ daily hunt

class DailyHuntTest : public ActorsTest {
protected:
    static constexpr uint64_t kSecond = eng::Clock::kTicksPerSecond;
    DailyHuntTest() {
        // The hunt goes by calendar time, which is separate from the frame clock. Tests move it by
        // changing the member, and frames alone leave it still.
        world.clock().Override([this] { return now; });
    }
    struct Hunt {
        Object* carrier;
        eng::TextLabel* timer;
        eng::TextLabel* caption;
    };
    Hunt MakeHunt() {
        Object& carrier = Make("DailyHunt", {});
        auto& timer = Make("Timer", {}).Add<eng::TextLabel>();
        // A marker text: if it is still there later, the hunt did not write to the label.
        timer.text = "--";
        auto& caption = Make("Caption", {}).Add<eng::TextLabel>();
        caption.text = "Hunt!";
        auto& hunt = carrier.Add<game::DailyMission>();
        hunt.man = &man;
        hunt.timerText = &timer;
        hunt.spottedText = &caption;
        return {&carrier, &timer, &caption};
    }
    void StoreTime(uint64_t ticks) { store.SetText(game::keys::StartTimeForMission, game::FormatTicks(ticks)); }
    std::string Stored() const { return store.GetText(game::keys::StartTimeForMission); }
    // What the end window shows: GameOver shows the carrier again.
    std::string EndWindowText(const Hunt& hunt) {
        // A hunt switches its carrier off at set-up, so it has to be shown again before the
        // countdown can write to the label.
        hunt.carrier->SetActive(true);
        Frame();
        return hunt.timer->text;
    }

    // Can be given a value here although the constructor's lambda mentions it, since that lambda
    // reads it when the clock is asked.
    uint64_t now = 638000000000000000ULL;  // a day in 2022, in ticks
    // The base fixture is complete before this member is set, so the world can already make
    // objects.
    game::ManagerGame& man = Controller();
};

TEST_F(DailyHuntTest, FirstVisitStoresTheTimeAndGrantsNoHunt) {
    Hunt hunt = MakeHunt();
    Frame();
    EXPECT_EQ(Stored(), game::FormatTicks(now));
    EXPECT_FALSE(man.spotted);
    EXPECT_FALSE(man.dailyMission);
    EXPECT_EQ(hunt.caption->text, "Hunt!");
    EXPECT_FALSE(hunt.carrier->activeSelf());
    // A full day is left. The minutes are zero next to an hour count, so they are left out.
    EXPECT_EQ(EndWindowText(hunt), "24h 00s");
}

TEST_F(DailyHuntTest, AlmostADayLaterThereIsNoHuntAndTheEndWindowCountsDown) {
    uint64_t last = now - (86400 - 30) * kSecond;  // 23 h 59 min 30 s ago
    StoreTime(last);
    Hunt hunt = MakeHunt();
    Frame();
    EXPECT_FALSE(man.spotted);
    EXPECT_FALSE(man.dailyMission);
    // An early visit must keep the old stamp. Renewing it would push the next hunt back with each
    // visit.
    EXPECT_EQ(Stored(), game::FormatTicks(last));
    EXPECT_EQ(EndWindowText(hunt), "30s");
    // The countdown follows the calendar clock, so one frame after a ten-second jump shows 20 s.
    now += 10 * kSecond;
    Frame();
    EXPECT_EQ(hunt.timer->text, "20s");
}

TEST_F(DailyHuntTest, CountdownTextShowsHoursOnlyWhenThereAreAnyAndMinutesWhenLeft) {
    const uint64_t last = now;
    StoreTime(last);
    struct Case {
        uint64_t secondsLeft;
        const char* text;
    };
    // 5000 s is 1 h, 23 min and 20 s. Hours carry no leading zero, while minutes and seconds have
    // two digits. Exactly 3600 s drops the zero minutes, and 60 s shows them because they are not
    // zero.
    for (Case c : {Case{5000, "1h 23m 20s"}, Case{3599, "59m 59s"}, Case{3600, "1h 00s"}, Case{59, "59s"},
                   Case{60, "01m 00s"}, Case{86399, "23h 59m 59s"}, Case{1, "01s"}}) {
        // Works back from the time left: 5000 s left means that 81400 s have passed since the
        // stamp.
        now = last + (86400 - c.secondsLeft) * kSecond;
        // A new hunt for each case, because the stamp is read when the hunt sets up.
        Hunt hunt = MakeHunt();
        Frame();
        EXPECT_EQ(EndWindowText(hunt), c.text) << c.secondsLeft << " s left";
    }
    EXPECT_FALSE(man.spotted);
}

TEST_F(DailyHuntTest, ADayLaterTheHuntIsGrantedBeforeTheRunControllerSetsUp) {
    // Exactly one day, the first moment at which a hunt is due.
    StoreTime(now - 86400 * kSecond);
    // Created before the hunt, so only the type order puts the hunt's set-up first.
    auto& probe = Make("Probe", {}).Add<SetupProbe>();
    probe.man = &man;
    Hunt hunt = MakeHunt();
    Frame();
    EXPECT_TRUE(man.spotted);
    EXPECT_TRUE(man.dailyMission);
    // The probe reads the flags in its own set-up, so true here means that they were set earlier
    // in the same frame.
    EXPECT_TRUE(probe.sawSpotted);
    EXPECT_TRUE(probe.sawDailyMission);
    EXPECT_EQ(hunt.caption->text, "Daily Hunt");
    // Granting renews the stamp, so the next hunt is due a day from now.
    EXPECT_EQ(Stored(), game::FormatTicks(now));
    // The daily hunt's own run leaves the label as the scene made it.
    EXPECT_EQ(EndWindowText(hunt), "--");
    now += 3600 * kSecond;
    Frame();
    EXPECT_EQ(hunt.timer->text, "--");
}

TEST_F(DailyHuntTest, AClockSetBackGrantsTheHuntAndRestartsFromNow) {
    // A stamp one hour ahead of the clock, as when the device's time was moved back after the last
    // visit.
    StoreTime(now + 3600 * kSecond);
    MakeHunt();
    Frame();
    EXPECT_TRUE(man.spotted);
    EXPECT_TRUE(man.dailyMission);
    EXPECT_EQ(Stored(), game::FormatTicks(now));
}

TEST_F(DailyHuntTest, AStoredTextThatIsNotATimeIsRewrittenWithNowAndLoggedOnce) {
    // Among them are letters after digits, a minus sign, a leading space and a number too large
    // for 64 bits.
    for (const char* bad : {"12ab", "", "-5", " 42", "99999999999999999999999"}) {
        store.SetText(game::keys::StartTimeForMission, bad);
        // Cleared for each text so that the count below covers this case alone.
        world.log().Clear();
        Hunt hunt = MakeHunt();
        Frame();
        EXPECT_EQ(Stored(), game::FormatTicks(now)) << '"' << bad << '"';
        EXPECT_FALSE(man.spotted) << '"' << bad << '"';
        int lines = 0;
        // Counts lines that name the key, each match adding one, whatever else they say.
        for (auto& line : world.log().lines()) lines += line.find("StartTimeForMission") != std::string::npos;
        EXPECT_EQ(lines, 1) << '"' << bad << '"';
        EXPECT_EQ(EndWindowText(hunt), "24h 00s");
    }
    // Reads the stamp that the last case rewrote, which should now parse without a word in the
    // log.
    MakeHunt();
    world.log().Clear();
    Frame();
    EXPECT_TRUE(world.log().lines().empty()) << "the rewritten stamp reads fine";
}

TEST_F(DailyHuntTest, TheLabelStopsAtItsLastTextWhenTheCountdownRunsOut) {
    StoreTime(now - (86400 - 2) * kSecond);
    Hunt hunt = MakeHunt();
    Frame();
    EXPECT_EQ(EndWindowText(hunt), "02s");
    now += kSecond;
    Frame();
    EXPECT_EQ(hunt.timer->text, "01s");
    // One second was left, so this lands four seconds past the end. The text must stop at zero and
    // not go below it or wrap round.
    now += 5 * kSecond;  // a frame late: past zero
    Frame();
    EXPECT_EQ(hunt.timer->text, "00s");
    now += 100 * kSecond;
    Frame();
    EXPECT_EQ(hunt.timer->text, "00s");
    // Hunts are granted at set-up, so a countdown that ends on screen takes effect at a later
    // visit.
    EXPECT_FALSE(man.spotted) << "the countdown grants nothing by itself";
}

// ============================================================ navigation and small widgets

class WidgetTest : public ActorsTest {
protected:
    // Uses the marker scenes, so a widget that loads the pond or the run ends up in a world with
    // one easily found object.
    WidgetTest() : ActorsTest(MarkerScenes()) {}
    // A circle of radius 0.4. Buttons in one test are spaced further apart than that so that a tap
    // meets just one of them.
    Object& Button(const std::string& name, Vec2 at) {
        Object& b = Make(name, at);
        AddCollider(b, 0.4f);
        return b;
    }
};

TEST_F(WidgetTest, HomeLoadsThePondAtOnce) {
    Button("Home", {}).Add<game::Home>();
    // The scene has changed by the time this one frame is over, so objects from before the tap
    // must not be used after it.
    Tap({});
    EXPECT_EQ(world.sceneNumber(), 1);
    EXPECT_NE(world.FindPath("/PondMarker"), nullptr);
}

TEST_F(WidgetTest, RetryWithDisableClickNeedsTwoTapsAtLeastPointTwoApart) {
    auto& retry = Button("Retry", {}).Add<game::Retry>();
    retry.disableClick = true;
    Tap({});
    RunUntil(0.1);
    Tap({});
    // The number is -1 as long as no scene has been loaded.
    EXPECT_EQ(world.sceneNumber(), -1) << "a second tap within 0.2 s only arms it again";
    RunUntil(0.25);
    // About 0.25 s after the first tap but only 0.15 s after the second, so the early second tap
    // has not put off the moment from which a tap counts.
    Tap({});
    EXPECT_EQ(world.sceneNumber(), 2);
    EXPECT_NE(world.FindPath("/RunMarker"), nullptr);
}

TEST_F(WidgetTest, ButtonsActOnlyOnTapsOnTheirOwnCollider) {
    Object& target = Make("Panel", {});
    Object& doomed = Make("Doomed", {});
    Object& doomedChild = Make("Child", {}, &doomed);
    // Links turn false when their object is destroyed, which a plain reference could not show.
    eng::ObjectLink doomedLink(&doomed), childLink(&doomedChild);
    Button("Close", {-1.5f, 0.0f}).Add<game::ClickToDisable>().toDisable = &target;
    Button("Remove", {1.5f, 0.0f}).Add<game::DestroyWhenClick>().toDestroy = &doomed;
    Button("Elsewhere", {0.0f, 2.0f});
    // Has no target set. Tapping it must do nothing.
    Button("Unlinked", {0.0f, -2.0f}).Add<game::ClickToDisable>();

    Tap({0.0f, 2.0f});
    Tap({0.0f, -2.0f});
    EXPECT_TRUE(target.activeSelf());
    EXPECT_TRUE(doomedLink);
    Tap({-1.5f, 0.0f});
    EXPECT_FALSE(target.activeSelf());
    EXPECT_TRUE(doomedLink);
    Tap({1.5f, 0.0f});
    EXPECT_FALSE(doomedLink);
    // Destroying an object takes its children with it.
    EXPECT_FALSE(childLink);
}

TEST_F(WidgetTest, ClickToWebOpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Replaces the real opener with a recorder, so no browser starts and the test sees what would
    // have been opened.
    world.urlOpener = [&](const std::string& url) { opened.push_back(url); };
    struct Case {
        const char* url;
        bool opens;
    };
    // The buttons stand one unit apart, from -2 to 2, so each tap reaches only the newest one.
    float x = -2.0f;
    for (Case c : {Case{"https://example.org/mirefen", true}, Case{"http://example.org/", true},
                   Case{"file:///etc/passwd", false}, Case{"x; rm -rf ~", false}, Case{"", false}}) {
        Button("Web", {x, 0.0f}).Add<game::ClickToWeb>().webHTML = c.url;
        opened.clear();
        Tap({x, 0.0f});
        // Web addresses have to arrive unchanged, and other texts must not reach the opener at
        // all.
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        x += 1.0f;
    }
}

TEST_F(WidgetTest, DelayDisableRemovesItsObject08SecondsAfterItFirstBecomesActive) {
    Object& early = Make("Early", {});
    early.Add<game::DelayDisable>();
    Object& late = Make("Late", {});
    late.Add<game::DelayDisable>();
    // Hidden before the first frame, so its 0.8 s must not start to count yet.
    late.SetActive(false);
    eng::ObjectLink earlyLink(&early), lateLink(&late);

    RunUntil(0.78);
    EXPECT_TRUE(earlyLink);
    RunUntil(0.84);
    EXPECT_FALSE(earlyLink);
    RunUntil(1.0);
    // Shown at 1.0 s, so it is due at 1.8 s. The checks at 1.78 and 1.85 s lie on either side.
    late.SetActive(true);
    RunUntil(1.78);
    EXPECT_TRUE(lateLink);
    RunUntil(1.85);
    EXPECT_FALSE(lateLink);
}

TEST_F(WidgetTest, RandomInfoDrawsFromTheWholeListAndLeavesTheLabelWhenItIsEmpty) {
    // Gives each info a label of its own with a known text, so an untouched label can be told from
    // a written one.
    auto makeInfo = [&](std::vector<std::string> infos) -> eng::TextLabel& {
        auto& label = Make("Label", {}).Add<eng::TextLabel>();
        label.text = "Scene text";
        auto& info = Make("Info", {}).Add<game::RandomInfo>();
        info.infos = std::move(infos);
        info.textHolder = &label;
        return label;
    };
    std::vector<eng::TextLabel*> single, pair;
    for (int i = 0; i < 5; ++i) single.push_back(&makeInfo({"Only tip"}));
    // With fair draws, twenty labels miss one of the two tips about once in 500,000 runs.
    for (int i = 0; i < 20; ++i) pair.push_back(&makeInfo({"First", "Second"}));
    eng::TextLabel& empty = makeInfo({});
    Frame();
    for (auto* l : single) EXPECT_EQ(l->text, "Only tip");
    std::set<std::string> seen;
    for (auto* l : pair) seen.insert(l->text);
    // Both must turn up, which shows that the first and the last entry can be drawn.
    EXPECT_EQ(seen, (std::set<std::string>{"First", "Second"}));
    EXPECT_EQ(empty.text, "Scene text");
}

TEST_F(WidgetTest, AudioManagerReplaysTheSoundWithinThreeSecondsOfEachEnd) {
    eng::Clip ambience;
    ambience.name = "ambience";
    ambience.sampleRate = 1000;
    ambience.Own(std::vector<float>(5000, 0.0f));  // 5 s
    // The bank takes over the clip here. The source finds it by name, so it has to be in before
    // the first play.
    sounds.Add(std::move(ambience));
    Object& pond = Make("Pond", {});
    auto& source = pond.Add<eng::AudioSource>();
    source.clip = "ambience";
    pond.Add<game::AudioManager>().au = &source;

    RunUntil(0.98);
    EXPECT_EQ(source.playSerial, 0u) << "the first pause is at least 1 s";
    // The pause is drawn between 1 and 3 s, so by now the sound has started exactly once, at a
    // moment read from the source.
    RunUntil(3.02);
    ASSERT_EQ(source.playSerial, 1u);
    double firstStart = source.startTime;
    // Just before the 5 s clip ends, counted from its real start.
    RunUntil(firstStart + 4.98);
    EXPECT_EQ(source.playSerial, 1u) << "a sound still playing is left alone";
    // The 5 s of sound plus the longest pause of 3 s, and a frame to spare. A second start by then
    // proves the upper limit, and its time proves that the first one was not cut short.
    RunUntil(firstStart + 8.02);
    EXPECT_EQ(source.playSerial, 2u);
    EXPECT_GE(source.startTime, firstStart + 5.0);
}

}  // namespace
