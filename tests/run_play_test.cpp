// Playing the real run scene: what set-up makes of the saved keys, the planet
// spawner, the launch and the flight, landings and jump kinds, the swing over
// the top of a planet, pickups, hazards and the recycler. Hard-to-reach moments
// (a score, a due free tadpole) are staged through the run controller's fields;
// the real frame loop and contacts do the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/progress/Keys.h"
#include "game/progress/TimeStamp.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/ManagerGame.h"
#include "game/run/actors/AttachRocket.h"
#include "game/run/actors/EnemyTadpole.h"
#include "game/run/actors/StarCollected.h"
#include "game/shell/Preloader.h"
#include "tests/support/RunDriver.h"

namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec3;
using game::ManagerGame;
using testing_support::RunDriver;
using testing_support::StartRun;
namespace keys = game::keys;

// Membership is by address and ignores whether the planet is shown, so a pool planet that was
// moved up but left hidden still counts. KindOf relies on that.
bool InPool(const ManagerGame& m, const Object* planet) {
    return std::any_of(m.planetClones.begin(), m.planetClones.end(),
                       [&](const eng::ObjectLink& p) { return p.get() == planet; });
}

// Walks the pool in index order and skips empty links, so the result is the planet a plain spawn
// is expected to take next. It returns nullptr when every pool planet is on screen. Call it before
// the spawn, because the spawn activates that planet and the answer changes.
Object* FirstFreePool(const ManagerGame& m) {
    for (auto& p : m.planetClones)
        if (p && !p->activeSelf()) return p.get();
    return nullptr;
}

// One spawn through the frame loop, as a landing asks for it.
void Spawn(RunDriver& run) {
    // The request is a flag that the next frame picks up, so one frame is enough for one spawn. A
    // caller that also sets spawnAnotherPlanet gets two spawns out of that same frame.
    run.man->spawnPlanet = true;
    run.tw.Run(1);
}

// What the newest planet is: a template's root name, or the pool entries of the
// kind table (a hidden pool planet, or an enemy with a pool planet).
std::string KindOf(const ManagerGame& m) {
    // Only meaningful right after a spawn with the cool-down at 0. A plain spawn also leaves a
    // visible pool planet on top and would be reported as "EnemyAndPool" here, since the two cases
    // are told apart by activity alone and not by looking at the enemy.
    const Object* top = m.topPlanet.get();
    if (!InPool(m, top)) return top->name;
    return top->activeSelf() ? "EnemyAndPool" : "HiddenPool";
}

// The tadpole's angle about its orbit's centre, in degrees from straight up
// (positive to the left).
float SwingAngle(const RunDriver& run) {
    // The arguments are swapped and x is negated so that zero is straight up. A tadpole at (0, 1)
    // from the centre gives 0, one at (-1, 0) gives 90, one at (1, 0) gives -90, and anything
    // beyond 90 either way is below the centre.
    Vec3 rel = run.Rocket().position() - run.Rocket().parent()->position();
    return eng::Degrees(std::atan2(-rel.x, rel.y));
}

// ============================================================ set-up from the saved keys

TEST(RunPlay, AreaChoosesTheLookAndTheCoolDownBeforeTheFirstDraw) {
    // Each case is one saved place, the area number set-up should make of it, and the range its
    // first cool-down is drawn from. A range of 0 to 0 marks the places where nothing is drawn
    // before the first spawn.
    struct Case {
        int32_t placeIndex;
        int32_t placeNum;
        int lo, hi;  // challengeCoolDown drawn at set-up
    };
    // Places 1 and 2 are the two real areas. Places 0 and 3 must both end up as area 0, one lying
    // below the known range and one above it.
    for (Case c : {Case{1, 1, 7, 9}, Case{2, 2, 3, 4}, Case{0, 0, 0, 0}, Case{3, 0, 0, 0}}) {
        std::set<int> drawn;
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            auto run = StartRun({{keys::PlaceIndex, c.placeIndex}}, seed);
            ManagerGame& m = *run->man;
            ASSERT_EQ(m.placeNum, c.placeNum) << c.placeIndex;
            if (c.hi > 0) {
                // Both set-up spawns were plain.
                EXPECT_TRUE(InPool(m, m.secTopPlanet.get()) && InPool(m, m.topPlanet.get())) << c.placeIndex;
                // Set-up has already spawned two plain planets by now, and each took one off the
                // cool-down. Adding 2 gives back the drawn value: a remaining 5 was a draw of 7.
                drawn.insert(m.challengeCoolDown + 2);
            } else {
                // Nothing to cool down: the first spawn already draws, and outside the
                // two areas every drawn kind is a moving planet.
                EXPECT_EQ(m.secTopPlanet->name, "MovingPlanet") << c.placeIndex;
                EXPECT_TRUE(InPool(m, m.topPlanet.get())) << c.placeIndex;
                // The first spawn drew a kind and set a new cool-down of 1 to 3, then the second,
                // plain spawn took one off. What is left is therefore 0 to 2.
                EXPECT_GE(m.challengeCoolDown, 0);
                EXPECT_LE(m.challengeCoolDown, 2);
            }
        }
        if (c.hi > 0) {
            // The third member is the integer midpoint, so one expression serves both ranges. For
            // 7 and 9 it adds 8, giving three values. For 3 and 4 it is 7 / 2 = 3, which the set
            // already holds, leaving just the two ends.
            EXPECT_EQ(drawn, (std::set<int>{c.lo, c.hi, (c.lo + c.hi) / 2})) << c.placeIndex;
        }
    }
}

TEST(RunPlay, AreaTwoStartsAtDuskAndFadesToDayWithinFortySixSeconds) {
    auto run = StartRun({{keys::PlaceIndex, 2}}, 5);
    ManagerGame& m = *run->man;
    Object& day = m.bg1Holder->object();
    Object& dusk = m.bg2Holder->object();
    // Exactly one of the two backgrounds is active before the fade. Both flip by the end, so the
    // checks after the wait mirror these.
    EXPECT_FALSE(day.activeSelf());
    EXPECT_TRUE(dusk.activeSelf());
    EXPECT_FALSE(m.particle1->activeSelf());
    EXPECT_TRUE(m.particle2->activeSelf());
    for (auto& pad : m.lilyPadImgs) EXPECT_EQ(pad->color, m.lilyPadColor2);
    // The fade starts 6 to 36 s in and takes about 10 s to pass alpha 0.95.
    run->tw.RunSeconds(47.0);
    // The latest start is 36 s and the fade needs about 10 s more, so by 47 s it is over for any
    // drawn start. A shorter wait would pass or fail depending on the seed.
    EXPECT_TRUE(day.activeSelf());
    EXPECT_FALSE(dusk.activeSelf());
    EXPECT_EQ(m.bg1Holder->color.a, 1.0f) << "opaque (the rain shower may tint it)";
    for (auto& pad : m.lilyPadImgs) EXPECT_EQ(pad->color, m.lilyPadColor1);
    EXPECT_TRUE(m.particle2->activeSelf()) << "the area's particles stay";

    auto area1 = StartRun({{keys::PlaceIndex, 1}});
    EXPECT_EQ(area1->man->flowerHolder->picture, "lily");
    EXPECT_EQ(area1->man->secFlowerHolder->picture, "lily");
    EXPECT_TRUE(area1->man->bg1Holder->object().activeSelf());
    // A place outside the two areas falls back to the plain flower and the day background rather
    // than leaving the holders unset.
    auto other = StartRun({{keys::PlaceIndex, 7}});
    EXPECT_EQ(other->man->flowerHolder->picture, "flower");
    EXPECT_TRUE(other->man->bg1Holder->object().activeSelf());
    EXPECT_FALSE(other->man->bg2Holder->object().activeSelf());
}

TEST(RunPlay, StarIsPlannedByTheTadpolesOwned) {
    struct Case {
        int32_t tadpoles;
        int step, lo, hi;  // starPos = step x a random integer from lo to hi
    };
    // The cases sit in pairs on each side of a limit: 3 and 4, 8 and 9, 15 and 16. A limit moved
    // by one tadpole changes the range of one case and is caught here.
    for (Case c : {Case{0, 2, 3, 7}, Case{3, 2, 3, 7}, Case{4, 2, 5, 15}, Case{8, 2, 5, 15}, Case{9, 3, 3, 12},
                   Case{15, 3, 3, 12}, Case{16, 3, 4, 16}, Case{35, 3, 4, 16}}) {
        std::set<int> seen;
        // Both ends of the range must turn up, not just values inside it, so many seeds are
        // needed. The widest range, 4 to 16, has 13 possible values.
        for (uint64_t seed = 1; seed <= 80; ++seed) {
            auto run = StartRun({{keys::TadpoleCount, c.tadpoles}}, seed);
            ASSERT_TRUE(run->man->thisRoundGotStar) << c.tadpoles;
            int pos = run->man->starPos;
            // starPos must be a multiple of the step before the division below means anything.
            // With 16 tadpoles the step is 3 and the integer runs from 4 to 16, so starPos runs
            // from 12 to 48.
            EXPECT_EQ(pos % c.step, 0) << c.tadpoles << " tadpoles, starPos " << pos;
            seen.insert(pos / c.step);
        }
        EXPECT_EQ(*seen.begin(), c.lo) << c.tadpoles;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.tadpoles;
    }
}

TEST(RunPlay, FiveHeldStarsStartAHuntAndSpendTheStarsButNotInADailyHunt) {
    const uint64_t now = 638000000000000000ULL;
    struct Case {
        int32_t stars;
        bool daily;
        bool hunt, planned, marker;
        int32_t starsAfter;
        int32_t missionAfter;  // from Mission 6
    };
    // Four stars leave everything alone and five start the hunt. Eight also drop to 0 and not to
    // 3, so the surplus is not carried over. The last case holds enough stars, but a running daily
    // hunt keeps both the stars and the mission number unchanged.
    for (Case c : {Case{4, false, false, true, false, 4, 6}, Case{5, false, true, false, true, 0, 7},
                   Case{8, false, true, false, true, 0, 7}, Case{5, true, true, false, false, 5, 6}}) {
        // The driver is built by hand instead of through StartRun, because the clock has to be
        // replaced and a text key written before the scene loads. Set-up reads both while loading.
        RunDriver run;
        run.tw.store.SetInt(keys::PurpleStar, c.stars);
        run.tw.store.SetInt(keys::Mission, 6);
        run.tw.world.clock().Override([now] { return now; });
        // Time is counted in ticks of 100 ns, so 86400 s times 10,000,000 is exactly one day. A
        // start one day before the fixed clock counts as a daily hunt still running.
        if (c.daily) run.tw.store.SetText(keys::StartTimeForMission, game::FormatTicks(now - 86400ULL * 10'000'000ULL));
        ManagerGame& m = run.Load();
        SCOPED_TRACE(std::to_string(c.stars) + (c.daily ? " stars, daily hunt" : " stars"));
        EXPECT_EQ(m.spotted, c.hunt);
        EXPECT_EQ(m.dailyMission, c.daily);
        EXPECT_EQ(m.thisRoundGotStar, c.planned);
        EXPECT_EQ(m.spottedStar->activeSelf(), c.marker);
        EXPECT_EQ(run.tw.store.GetInt(keys::PurpleStar), c.starsAfter);
        EXPECT_EQ(run.tw.store.GetInt(keys::Mission), c.missionAfter);
    }
}

TEST(RunPlay, AnUnfinishedHuntMakesExactlyOneMoreHunt) {
    RunDriver run;
    run.tw.store.SetInt(keys::SpottedTad, 100);
    // Loading the scene is what uses the key up: a saved 100 starts the hunt and is set back to 0
    // in the same set-up. The reload below therefore finds no hunt pending and must also leave the
    // window closed.
    EXPECT_TRUE(run.Load().spotted);
    EXPECT_EQ(run.tw.store.GetInt(keys::SpottedTad), 0);
    EXPECT_TRUE(run.man->spottedScene->activeSelf());
    EXPECT_FALSE(run.Reload().spotted);
    EXPECT_FALSE(run.man->spottedScene->activeSelf());
}

TEST(RunPlay, TutorialStepsShowTheirGoalLineForFiveSeconds) {
    struct Case {
        int32_t mission;
        bool hunt;
        const char* goal;  // nullptr: no goal line
        float fontSize;  // 0: the scene's own size
    };
    // Mission 2 starts a hunt without any other key, and mission 6 only shows its line in a
    // smaller or larger font. Missions 0 and 3 stand for the steps without a goal.
    for (Case c : {Case{2, true, "- Catch a tadpole -", 0.0f}, Case{6, false, "- Collect 5 purple stars -", 45.0f},
                   Case{3, false, nullptr, 0.0f}, Case{0, false, nullptr, 0.0f}}) {
        auto run = StartRun({{keys::Mission, c.mission}});
        ManagerGame& m = *run->man;
        SCOPED_TRACE("Mission " + std::to_string(c.mission));
        EXPECT_EQ(m.spotted, c.hunt);
        Object& goal = m.goalText->object();
        if (c.goal == nullptr) {
            EXPECT_FALSE(goal.activeSelf());
            continue;
        }
        EXPECT_TRUE(goal.activeSelf());
        EXPECT_EQ(m.goalText->text, c.goal);
        // A size of 0 in the table means the case makes no claim about the font, so it is not
        // compared.
        if (c.fontSize > 0.0f) {
            EXPECT_FLOAT_EQ(m.goalText->fontSize, c.fontSize);
        }
        // The two waits close in on the limit from both sides: the line is still there at 4.9 s
        // and gone at 5.1 s.
        run->tw.RunSeconds(4.9);
        EXPECT_TRUE(goal.activeSelf());
        run->tw.RunSeconds(0.2);
        EXPECT_FALSE(goal.activeSelf());
    }
}

TEST(RunPlay, HuntKindIsTheScriptedOneAndThenDrawnByArea) {
    // The first four hunts use the stored kinds, kept even when the pond has them.
    struct Scripted {
        int32_t chain;
        int32_t kind;
    };
    // Hunts 1 to 4 each read their own key, so each case expects a different stored kind. At 7
    // none of the four keys applies and CollectedJapanTadpole is still short of the 100 used below
    // for random kinds.
    for (Scripted c : {Scripted{1, 3}, Scripted{2, 5}, Scripted{3, 2}, Scripted{4, 4}, Scripted{7, 2}}) {
        RunDriver run;
        for (auto [key, kind] : {std::pair{keys::FirstJapanIndex, 3}, std::pair{keys::SecJapanIndex, 5},
                                 std::pair{keys::ThirdJapanIndex, 2}, std::pair{keys::FourthJapanIndex, 4}})
            run.tw.store.SetInt(key, kind);
        run.tw.store.SetInt(keys::CollectedJapanTadpole, c.chain);
        run.tw.store.SetInt(keys::SpottedTad, 100);
        run.tw.store.SetInt(keys::PlaceIndex, 1);
        // The kind under test is also listed as already living in the pond. A scripted hunt must
        // keep it all the same.
        run.tw.shared.activeIndexes = {1, c.kind, -1};
        EXPECT_EQ(run.Load().spottedIndex, c.kind) << "chain " << c.chain << " (7: the scene's own kind)";
    }
    // After them, a random kind by area that is never a placeholder.
    struct Drawn {
        int32_t area;
        int lo, hi;
    };
    // Area 0 has a range of one value: its hunts always show kind 2, however many seeds are tried.
    for (Drawn c : {Drawn{1, 6, 19}, Drawn{2, 15, 39}, Drawn{0, 2, 2}}) {
        std::set<int> seen;
        // The test compares the smallest and largest kind seen, so the sample has to be large
        // enough to reach both ends. Area 2 is the hard one, with 15 to 39 to cover.
        for (uint64_t seed = 1; seed <= 150; ++seed) {
            auto run = StartRun({{keys::CollectedJapanTadpole, 100}, {keys::SpottedTad, 100}, {keys::PlaceIndex, c.area}},
                                seed);
            seen.insert(run->man->spottedIndex);
        }
        SCOPED_TRACE("area " + std::to_string(c.area));
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
        for (int placeholder : {10, 20, 30}) EXPECT_FALSE(seen.count(placeholder)) << placeholder;
        if (c.area == 1) {
            // From 6 to 19 there are 14 kinds, and leaving out the placeholder 10 makes 13. All of
            // them must be drawn, not only the two ends.
            EXPECT_EQ(seen.size(), 13u) << "6 to 19 less 10";
        }
    }
}

// Saves from before the scripted kinds were written hold the hunt counter but no
// kinds; a stored kind nobody can catch gives way to one drawn by area.
TEST(RunPlay, ScriptedHuntWithoutACatchableKindDrawsOne) {
    struct Case {
        const char* what;
        bool stored;
        int32_t kind;
    };
    // An absent key and a stored zero are separate cases because a save can hold either, and both
    // must count as having no kind. The value 40 is one past the highest kind that area 2 can
    // draw.
    for (const Case& c : {Case{"absent", false, 0}, Case{"zero", true, 0}, Case{"a placeholder", true, 10},
                          Case{"past the catalogue", true, 40}, Case{"negative", true, -3}}) {
        for (int32_t area : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", area " + std::to_string(area));
            std::set<int> seen;
            for (uint64_t seed = 1; seed <= 20; ++seed) {
                RunDriver run;
                // The remainder cycles the hunt counter through 1 to 4: seed 1 gives 2, seed 3
                // gives 4 and seed 4 gives 1. All four keys are therefore read during the 20
                // seeds, and since they hold the same bad value it does not matter which one a
                // seed uses.
                run.tw.store.SetInt(keys::CollectedJapanTadpole, 1 + int32_t(seed % 4));
                if (c.stored)
                    for (const char* key : {keys::FirstJapanIndex, keys::SecJapanIndex, keys::ThirdJapanIndex,
                                            keys::FourthJapanIndex})
                        run.tw.store.SetInt(key, c.kind);
                run.tw.store.SetInt(keys::SpottedTad, 100);
                run.tw.store.SetInt(keys::PlaceIndex, area);
                int kind = run.Load(seed).spottedIndex;
                EXPECT_GE(kind, area == 1 ? 6 : 15);
                EXPECT_LE(kind, area == 1 ? 19 : 39);
                // Kinds that divide by ten are the placeholders, so one remainder test covers 10
                // in area 1 and both 20 and 30 in area 2.
                EXPECT_NE(kind % 10, 0) << kind;
                seen.insert(kind);
            }
            EXPECT_GT(seen.size(), 3u) << "drawn, not one fixed kind";
        }
    }
}

TEST(RunPlay, HuntWindowSlidesInAndNoTapLaunchesUntilItsButton) {
    auto run = StartRun({{keys::SpottedTad, 100}});
    ManagerGame& m = *run->man;
    Object& window = *m.spottedScene;
    Vec3 view = run->View();
    // One link, m.window, says which window the slide moves. During a hunt it points at the hunt
    // window, and it is handed back to the end window once that one has left.
    ASSERT_EQ(m.window.get(), &window);
    EXPECT_TRUE(window.activeSelf());
    // goDown is the slide's state. In this test it goes from 1 (sliding in) to 2 (arrived) to 3
    // (leaving) and ends at -1, when the window is hidden.
    EXPECT_EQ(m.goDown, 1);
    EXPECT_TRUE(m.disableClick);
    // Put 19 above the view at set-up, then one frame of the slide toward 1.5 below it.
    EXPECT_NEAR(window.position().y, view.y + 19.0f - 0.1f * 20.5f, 0.01f);
    EXPECT_FLOAT_EQ(m.windowPos.y, view.y - 1.5f);
    EXPECT_TRUE(m.meter->activeSelf());
    EXPECT_EQ(m.meterText->text, "5");
    EXPECT_TRUE(m.meterText->object().activeSelf());

    // Waits until the window has arrived, so the tap below is refused because of the open window
    // and not because the slide is still moving.
    ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 2; }, 120));
    run->TapWater();
    EXPECT_FALSE(m.shootUp) << "the hunt window holds the taps";
    // A loss while the window holds the taps is dropped.
    run->Lose();
    // The loss must be swallowed whole: no death flag, no revive offer and no revive panel. If one
    // of them stayed set, it would take effect once the window closes.
    EXPECT_FALSE(run->tw.shared.die);
    EXPECT_FALSE(m.reviveOrNot);
    EXPECT_FALSE(m.plane->object().activeSelf());

    // The button is the only way out of this state, since taps on the water are held. It starts
    // the slide out, which needs its own wait before launching works again.
    run->TapObject(*run->tw.world.FindPath("/HuntWindow/Go"));
    EXPECT_EQ(m.goDown, 3);
    EXPECT_FALSE(m.spottedBoxOpen);
    ASSERT_TRUE(run->RunUntil([&] { return m.goDown == -1; }, 300));
    EXPECT_FALSE(window.activeSelf());
    // From here on a loss slides in the end window. If the link still pointed at the hunt window,
    // the wrong one would come down.
    EXPECT_EQ(m.window.get(), m.endGameScene.get());
    EXPECT_FALSE(m.disableClick);
    ASSERT_TRUE(run->WaitLaunchable());
    run->TapWater();
    EXPECT_TRUE(m.shootUp);
}

// A saved distance is outside input: at either end of the 32-bit range the
// meter still counts the landings soundly.
TEST(RunPlay, TheHuntMeterCountsSoundlyFromAnySavedDistance) {
    struct Case {
        int32_t distance;
        bool meterShown;
        const char* text;
        bool reached;
    };
    // The meter shows the saved distance less the score. After one landing INT32_MAX gives
    // 2147483646. INT32_MIN less 1 does not fit in 32 bits, and a wrap there would turn a
    // long-passed goal into a huge distance, so it must read as reached with the meter hidden.
    for (Case c : {Case{INT32_MIN, false, "", true}, Case{INT32_MAX, true, "2147483646", false}}) {
        SCOPED_TRACE(c.distance);
        auto run = StartRun({{keys::SpottedTad, 100}, {keys::Distance, c.distance}});
        ManagerGame& m = *run->man;
        // The hunt window has to be closed first, because while it is open no launch is possible
        // and the wait after it would run out.
        ASSERT_TRUE(run->CloseHuntWindow());
        ASSERT_TRUE(run->WaitLaunchable());
        run->LandOn(*m.thirdTopPlanet);
        ASSERT_EQ(m.score, 1);
        EXPECT_EQ(m.meter->activeSelf(), c.meterShown);
        if (c.meterShown) {
            EXPECT_EQ(m.meterText->text, c.text);
        }
        EXPECT_EQ(m.reached, c.reached);
        EXPECT_EQ(run->tw.store.GetInt(keys::Distance), c.distance) << "the saved value is left as it is";
    }
}

TEST(RunPlay, SavedIndexPicksTheTadpolesHeadAndTrail) {
    struct Case {
        bool present;
        int32_t index;
        int shown;  // kind whose picture and colour show
    };
    // Kinds 7 and 24 are ordinary, while 99 and -3 lie outside the catalogue on either side and
    // must fall back to kind 1 instead of being used as an index.
    for (Case c : {Case{false, 0, 1}, Case{true, 7, 7}, Case{true, 24, 24}, Case{true, 99, 1}, Case{true, -3, 1}}) {
        RunDriver run;
        if (c.present) run.tw.store.SetInt(keys::Index, c.index);
        // The trail's colour as the scene gives it, before set-up.
        ASSERT_TRUE(run.tw.world.LoadScene(2));
        eng::Color sceneTrail = run.tw.world.FindPath("/Pool/Orbit/Tadpole/Trail")->Get<eng::Trail>()->endColor;
        ManagerGame& m = run.Load();
        SCOPED_TRACE(c.present ? "Index " + std::to_string(c.index) : "no Index");
        EXPECT_EQ(m.mainTadImg->picture, m.tadInfo->Sprite(c.shown));
        // The fallback differs between a missing and a bad index. Without the key the picture is
        // that of kind 1 but the trail keeps the scene's colour. With a bad one, such as 99, the
        // trail is recoloured to kind 1 as well.
        EXPECT_EQ(m.mainTadTrail->endColor, c.present ? m.tadInfo->Color(c.shown) : sceneTrail);
        if (c.present) {
            EXPECT_EQ(run.tw.store.GetInt(keys::Index), c.index) << "a bad saved index is left alone";
        }
    }
}

TEST(RunPlay, StarTextShowsTheHeldStarsUpToFive) {
    // The shown count is capped, not taken round: 6 and 40 both read as five of five.
    for (auto [held, text] : std::vector<std::pair<int, std::string>>{
             {0, "0 | 5"}, {3, "3 | 5"}, {4, "4 | 5"}, {5, "5 | 5"}, {6, "5 | 5"}, {40, "5 | 5"}}) {
        auto run = StartRun({{keys::PurpleStar, held}});
        EXPECT_EQ(run->man->starText->text, text) << held << " held";
    }
}

// ============================================================ the planet spawner

TEST(RunPlay, PlainSpawnTakesTheFirstFreePoolPlanetScaledByScore) {
    // The scores are the last and first of each step, 10 and 11 then 20 and 21, with -1 for the
    // state before any landing. Planets shrink as the score rises, which makes them harder to hit.
    for (auto [score, scale] : std::vector<std::pair<int, float>>{{-1, 2.15f}, {10, 2.15f}, {11, 1.93f}, {20, 1.93f},
                                                                  {21, 1.8f}, {60, 1.8f}}) {
        auto run = StartRun({{keys::PlaceIndex, 1}});
        ManagerGame& m = *run->man;
        m.score = score;
        // Any cool-down above zero forces a plain spawn. It also shows the count going down by
        // one, to 2.
        m.challengeCoolDown = 3;
        Object* next = FirstFreePool(m);
        ASSERT_NE(next, nullptr);
        // planetClones and planetCloneChilds run in parallel, so the planet's place in the first
        // finds its child in the second.
        size_t index = size_t(std::find(m.planetClones.begin(), m.planetClones.end(), next) - m.planetClones.begin());
        // Leaves the child shrunk, as a used planet may come back, so that the check below proves
        // the spawner restores the scale to 1. On a fresh child it would pass without any reset.
        m.planetCloneChilds[index]->SetLocalScale(Vec2{0.4f, 0.4f});
        // Taken before the spawn, since topPlanet moves on to the new planet and the old height
        // would be lost.
        float below = m.topPlanet->position().y;
        Spawn(*run);
        SCOPED_TRACE("score " + std::to_string(score));
        ASSERT_EQ(m.topPlanet.get(), next);
        EXPECT_TRUE(next->activeSelf());
        EXPECT_EQ(next->localScale(), (Vec3{scale, scale, scale}));
        EXPECT_EQ(m.planetCloneChilds[index]->localScale().x, 1.0f);
        EXPECT_EQ(m.challengeCoolDown, 2);
        // The step up is a random 3.4 to 3.6 less 0.45, so 2.95 to 3.15. Both set-up spawns of
        // area 1 are plain, so no extra lift from an earlier kind is waiting.
        EXPECT_GE(next->position().y - below, 3.4f - 0.45f - 1e-4f);
        EXPECT_LE(next->position().y - below, 3.6f - 0.45f + 1e-4f);
        EXPECT_LE(std::fabs(next->position().x), 2.3f);
    }
}

TEST(RunPlay, ExtraOffsetFollowsTheKindSpawnedBefore) {
    // U by the drawn kind: +1.4 after the larger kinds, +0.6 after a moving planet,
    // -0.45 otherwise; the plain spawn after it uses it up.
    const std::map<std::string, float> lift{{"RingPlanet", 1.4f}, {"ShuffleThreePlanet", 1.4f}, {"MovingPlanet", 0.6f}};
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // Two scores are needed to meet every kind in the lift table: moving planets are drawn at
        // 5 but no longer at 33, while ring planets and triple shuffles only start at 30.
        for (int score : {5, 33}) {
            auto run = StartRun({{keys::PlaceIndex, 1}}, seed);
            ManagerGame& m = *run->man;
            m.score = score;
            m.challengeCoolDown = 0;
            m.spawnAnotherPlanet = true;  // a drawn kind, then a plain one, in one frame
            Spawn(*run);
            // Two spawns in one frame shift the links twice, so the drawn planet is now the second
            // from the top and the plain one is on top.
            const Object& drawn = *m.secTopPlanet;
            ASSERT_FALSE(InPool(m, &drawn));
            ASSERT_TRUE(InPool(m, m.topPlanet.get()));
            auto it = lift.find(drawn.name);
            float u = it != lift.end() ? it->second : -0.45f;
            seen.insert(it != lift.end() ? drawn.name : "other");
            // The gap above the drawn planet carries the lift. After a ring planet it is 3.4 + 1.4
            // to 3.6 + 1.4, so 4.8 to 5.0. After a kind without a lift it is 2.95 to 3.15.
            float gap = m.topPlanet->position().y - drawn.position().y;
            EXPECT_GE(gap, 3.4f + u - 1e-4f) << drawn.name;
            EXPECT_LE(gap, 3.6f + u + 1e-4f) << drawn.name;
            EXPECT_FALSE(m.spawnFurther || m.spawnFurther2) << "a plain spawn neither sets nor keeps the lift";
            float top = m.topPlanet->position().y;
            // A further plain spawn shows that the lift was used once. The step is back to 3.05
            // give or take 0.1, even right after a ring planet.
            m.challengeCoolDown = 3;
            Spawn(*run);
            EXPECT_NEAR(m.topPlanet->position().y - top, 3.5f - 0.45f, 0.1001f) << "after " << drawn.name;
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"RingPlanet", "ShuffleThreePlanet", "MovingPlanet", "other"}));
}

TEST(RunPlay, CoolDownOfTwoGivesTwoPlainSpawnsThenADrawnKind) {
    auto run = StartRun({{keys::PlaceIndex, 1}}, 3);
    ManagerGame& m = *run->man;
    m.challengeCoolDown = 2;
    Spawn(*run);
    EXPECT_TRUE(InPool(m, m.topPlanet.get()));
    EXPECT_EQ(m.challengeCoolDown, 1);
    Spawn(*run);
    EXPECT_TRUE(InPool(m, m.topPlanet.get()));
    EXPECT_EQ(m.challengeCoolDown, 0);
    Spawn(*run);
    EXPECT_FALSE(InPool(m, m.topPlanet.get()));
    EXPECT_TRUE(m.topPlanet->activeSelf());
    // The draw sets the next cool-down itself, from 1 to 3, so at least one plain planet follows
    // each drawn one.
    EXPECT_GE(m.challengeCoolDown, 1);
    EXPECT_LE(m.challengeCoolDown, 3);
}

TEST(RunPlay, DrawnKindsDependOnAreaAndScore) {
    struct Case {
        int32_t area;
        int score;
        std::set<std::string> kinds;
    };
    const std::vector<Case> cases{
        {1, 0, {"MovingPlanet", "RockPlanet", "InOutPlanet"}},
        {1, 12, {"MovingPlanet", "RockPlanet", "InOutPlanet"}},
        {1, 13, {"MovingPlanet", "InOutPlanet", "WierdPlanet", "CollapsePlanet", "ShufflePlanet"}},
        {1, 29, {"MovingPlanet", "InOutPlanet", "WierdPlanet", "CollapsePlanet", "ShufflePlanet"}},
        {1, 30, {"WierdPlanet", "CollapsePlanet", "ShufflePlanet", "RingPlanet", "SmallPlanet", "ShuffleThreePlanet"}},
        {1, 40, {"ShufflePlanet", "RingPlanet", "SmallPlanet", "ShuffleThreePlanet", "HiddenPool", "EnemyAndPool",
                 "UpMovingPlanet"}},
        {2, 0, {"CollapsePlanet", "ShufflePlanet", "RingPlanet", "SmallPlanet", "ShuffleThreePlanet", "HiddenPool",
                "EnemyAndPool", "UpMovingPlanet", "ShuffleWhenLandPlanet", "EnemyPlanet", "RandomPlanet", "FastPlanet",
                "WierdMovementPlanet"}},
        {0, 50, {"MovingPlanet"}},
    };
    for (const Case& c : cases) {
        auto run = StartRun({{keys::PlaceIndex, c.area}}, 11);
        ManagerGame& m = *run->man;
        std::set<std::string> seen;
        // All draws share one run. The final comparison is for equality, so the loop must be long
        // enough to produce each kind of the longest list, the 13 of area 2, at least once.
        for (int draw = 0; draw < 120; ++draw) {
            m.score = c.score;
            // Needed on every pass: a draw leaves the cool-down at 1 to 3, and the next spawn
            // would be plain and misread by KindOf.
            m.challengeCoolDown = 0;
            Spawn(*run);
            std::string kind = KindOf(m);
            EXPECT_TRUE(c.kinds.count(kind)) << "area " << c.area << " at " << c.score << " drew " << kind;
            seen.insert(kind);
            if (kind == "EnemyAndPool") {
                EXPECT_TRUE(m.enemyTad->object().activeSelf());
                EXPECT_LT(m.topPlanet->position().x, -1.2f + 1e-4f) << "the planet stands on the left";
                // Back to the pool, so that the next draws find free planets.
                m.topPlanet->SetActive(false);
                m.enemyTad->object().SetActive(false);
            }
        }
        EXPECT_EQ(seen, c.kinds) << "area " << c.area << " at " << c.score;
    }
}

TEST(RunPlay, HiddenPoolPlanetLeavesAGapOfTwoSteps) {
    // Kind 10 moves the first free pool planet up without showing it; the next
    // plain spawn takes that same planet one step higher.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto run = StartRun({{keys::PlaceIndex, 1}}, seed);
        ManagerGame& m = *run->man;
        // The highest planet the player can see, taken before the draw. The final gap is measured
        // from here, across the hidden one.
        float visible = m.topPlanet->position().y;
        m.score = 45;
        m.challengeCoolDown = 0;
        Spawn(*run);
        // Which kind comes is up to the seed, so seeds that drew something else are passed over.
        // If none of the 40 gives the hidden planet, the test fails at the end instead of passing
        // without having checked anything.
        if (KindOf(m) != "HiddenPool") continue;
        Object* hidden = m.topPlanet.get();
        EXPECT_FALSE(hidden->activeSelf());
        // Forces a plain spawn, which takes the first inactive pool planet. The hidden one never
        // became active, so it is still first in line.
        m.challengeCoolDown = 2;
        Spawn(*run);
        EXPECT_EQ(m.topPlanet.get(), hidden);
        EXPECT_TRUE(hidden->activeSelf());
        float gap = hidden->position().y - visible;
        // Two steps of 2.95 to 3.15 add up to a gap of 5.9 to 6.3. That is wider than the usual
        // step but still one jump, since the planet in between is not there.
        EXPECT_GE(gap, 2 * (3.4f - 0.45f) - 1e-4f);
        EXPECT_LE(gap, 2 * (3.6f - 0.45f) + 1e-4f);
        return;
    }
    FAIL() << "no hidden pool planet was drawn";
}

TEST(RunPlay, MilestoneBarRisesOnTheLandingPlanetOneOrTwoLandingsAhead) {
    struct Case {
        int score;
        const char* number;  // nullptr: the bar stays hidden
        int on;              // 2: secTopPlanet, 3: thirdTopPlanet
    };
    // At 18 the milestone is two landings away, so the bar goes on the second planet ahead. At 19
    // it is the next one. At 17 it is still too far, and at 20 or 100 it has just been reached, so
    // no bar is raised.
    for (Case c : {Case{17, nullptr, 0}, Case{18, "20", 2}, Case{19, "20", 3}, Case{20, nullptr, 0},
                   Case{38, "40", 2}, Case{99, "100", 3}, Case{100, nullptr, 0}}) {
        auto run = StartRun({{keys::PlaceIndex, 1}});
        ManagerGame& m = *run->man;
        m.score = c.score;
        m.challengeCoolDown = 3;
        Spawn(*run);
        SCOPED_TRACE("score " + std::to_string(c.score));
        ASSERT_EQ(m.scoreBar->activeSelf(), c.number != nullptr);
        if (c.number == nullptr) continue;
        EXPECT_EQ(m.scoreBarText->text, c.number);
        // Read after the spawn, because the spawn shifts the links. thirdTopPlanet is then the
        // next landing and secTopPlanet the one after it.
        const Object& landing = c.on == 2 ? *m.secTopPlanet : *m.thirdTopPlanet;
        EXPECT_FLOAT_EQ(m.scoreBar->position().y, landing.position().y);
        // Not raised again while it is shown.
        float at = m.scoreBar->position().y;
        // Going from 18 to 19 plays a plain landing: the planet that was second ahead becomes the
        // next one, so the bar is still in the right place. In the other cases the score stays
        // while the links move on, so a bar raised a second time would jump to a higher planet.
        m.score = c.score == 18 ? 19 : c.score;
        Spawn(*run);
        EXPECT_FLOAT_EQ(m.scoreBar->position().y, at);
    }
}

TEST(RunPlay, PurpleStarRidesThePlanetSpawnedWhenTheScoreFirstPassesStarPosLessThree) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(m.thisRoundGotStar);
    // A small value brings the threshold within two landings. The star is handed out once the
    // score is above starPos less 3, here above 1.
    m.starPos = 4;
    ASSERT_TRUE(run->WaitLaunchable());
    run->LandOn(*m.thirdTopPlanet);  // score 1: not above 4 - 3
    run->tw.Run(1);
    EXPECT_TRUE(m.thisRoundGotStar);
    EXPECT_FALSE(m.purpleStar->activeSelf());
    ASSERT_TRUE(run->WaitLaunchable());
    run->LandOn(*m.thirdTopPlanet);  // score 2: the spawn it asks for carries the star
    ASSERT_EQ(m.score, 2);
    // Two frames are involved. The first carries out the spawn and marks the new planet as the
    // star's carrier, and in the second that planet takes the star as its child and shows it.
    run->tw.Run(1);
    Object* carrier = m.topPlanet.get();
    EXPECT_FALSE(m.thisRoundGotStar);
    EXPECT_TRUE(RunDriver::AttachOf(*carrier).gotStar);
    run->tw.Run(1);
    EXPECT_TRUE(m.purpleStar->activeSelf());
    EXPECT_EQ(m.purpleStar->parent(), carrier);
    // The planet keeps a link to the holder's first child, which is the star that gets picked up,
    // and not to the holder.
    EXPECT_EQ(RunDriver::AttachOf(*carrier).star.get(), m.purpleStar->child(0));
    // Handed out once: later spawns carry none.
    Spawn(*run);
    EXPECT_FALSE(RunDriver::AttachOf(*m.topPlanet).gotStar);
}

TEST(RunPlay, DueFreeTadpoleRidesTheNextSpawnPlainAndPicksTheCaughtWindow) {
    struct Case {
        int kind;
        bool withInfo;  // the caught window with the description
        bool tail;
    };
    // Kind 3 uses the window with the description, 12 and 24 the plain one. Kind 24 also has its
    // tail hidden there, so all three layouts are covered.
    for (Case c : {Case{3, true, true}, Case{12, false, true}, Case{24, false, false}}) {
        auto run = StartRun({{keys::PlaceIndex, 1}, {keys::SpottedTad, 100}});
        ManagerGame& m = *run->man;
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ASSERT_TRUE(run->CloseHuntWindow());
        // The kind and the reached goal are set by hand after the window has closed, which saves
        // landing until the meter runs out. The spawner then sees the same state as after a full
        // hunt.
        m.spottedIndex = c.kind;
        m.reached = true;
        m.challengeCoolDown = 0;  // a kind would be due
        Spawn(*run);
        Object& top = *m.topPlanet;
        ASSERT_TRUE(InPool(m, &top)) << "plain while the free tadpole is due";
        // The count is taken down as for any plain spawn, from 0 to -1. It must not be reset here,
        // because a value at or below zero is what lets the next spawn draw a kind.
        EXPECT_EQ(m.challengeCoolDown, -1);
        EXPECT_TRUE(m.spawnedFreeTad);
        Object& free = *m.freeTadpole;
        EXPECT_TRUE(free.activeSelf());
        EXPECT_NEAR(free.position().x, top.position().x, 1e-4f);
        EXPECT_NEAR(free.position().y, top.position().y - 0.4f, 1e-4f);
        // The free tadpole hangs from the planet's orbit and not from the planet itself, as the
        // player's tadpole does after a landing.
        EXPECT_EQ(free.parent(), &RunDriver::OrbitOf(top)) << "it settles on the planet it was put on";
        EXPECT_EQ(m.freeTadpoleImg->picture, m.tadInfo->Sprite(c.kind));
        EXPECT_EQ(m.freeTadpoleTrail->startColor, m.tadInfo->Color(c.kind));
        if (c.withInfo) {
            // caughtScene is a link that is switched to the window to be used. The pictures and
            // texts are filled in now, at the spawn, well before the tadpole is caught.
            EXPECT_EQ(m.caughtScene.get(), m.caughtSceneWithInfo.get());
            EXPECT_EQ(m.caughtInfoTadButton->index, c.kind);
            EXPECT_EQ(m.infoNameLbl->text, m.tadInfo->Name(c.kind));
            EXPECT_EQ(m.infoLbl->text, m.tadInfo->Info(c.kind));
        } else {
            EXPECT_EQ(m.caughtScene->name, "CaughtWindow");
            EXPECT_EQ(m.caughtTadButton->index, c.kind);
            EXPECT_EQ(m.buttonText->text, m.tadInfo->Name(c.kind));
            EXPECT_EQ(m.endGametadpole->picture, m.tadInfo->Sprite(c.kind));
            EXPECT_EQ(m.endGameTail->object().activeSelf(), c.tail);
            EXPECT_EQ(m.endGameTailShadow->object().activeSelf(), c.tail);
        }
        // Placed once; the cool-down below zero lets the next spawn draw.
        Spawn(*run);
        EXPECT_FALSE(InPool(m, m.topPlanet.get()));
    }
}

// ============================================================ speed, launch and flight

TEST(RunPlay, LaunchSetsTheBaseSpeedOfTheScore) {
    // The speed is 120 below a score of 10 and 125 from 10 to 19. From 20 it is 100 plus the
    // score, so it first falls back to 120 and only passes 125 at 26.
    for (auto [score, speed] : std::vector<std::pair<int, float>>{
             {0, 120}, {9, 120}, {10, 125}, {19, 125}, {20, 120}, {25, 125}, {26, 126}, {40, 140}}) {
        auto run = StartRun({});
        ASSERT_TRUE(run->WaitLaunchable());
        // The score is set after the wait and before the tap, because the speed is worked out at
        // the moment of launching.
        run->man->score = score;
        run->TapWater();
        EXPECT_FLOAT_EQ(run->man->mainSpeed, speed) << "score " << score;
        EXPECT_FLOAT_EQ(run->man->BaseSpeed(), speed) << "score " << score;
    }
}

TEST(RunPlay, LaunchFliesOutAtSevenUnitsASecondToFourteenAndAHalfBeyondTheOrbit) {
    auto run = StartRun({});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(run->WaitLaunchable());
    Object& tadpole = run->Rocket();
    // The tadpole sits on the local y axis of its pivot, so local y is its distance from the
    // centre. Everything below is measured from this radius.
    float radius = tadpole.localPosition().y;
    Vec3 from = tadpole.position();
    Object* splash = nullptr;
    // The splash reuses an inactive drop from the rain pool. It is looked up before the tap, since
    // afterwards that drop is active and could no longer be told from the others.
    for (auto& drop : m.rainDrop)
        if (!drop->activeSelf()) {
            splash = drop.get();
            break;
        }
    ASSERT_NE(splash, nullptr);
    // Set by hand so that the check below shows the launch clearing it. If the tadpole had not
    // crossed the top yet, the flag would be false anyway.
    m.passedTop = true;
    run->TapWater();
    EXPECT_TRUE(m.shootUp && m.shootUpMove);
    EXPECT_FALSE(m.rocketRotate || m.localRocketRotate || m.passedTop);
    // The stored target is 13.5 beyond the orbit, while the flight comes to rest 14.5 out, one
    // unit further. The two numbers are both right and should not be made equal.
    EXPECT_FLOAT_EQ(m.shootUpPos, radius + 13.5f);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FLOAT_EQ(splash->position().x, from.x);
    EXPECT_FLOAT_EQ(splash->position().y, from.y);
    EXPECT_GE(splash->localScale().x, 0.1f);
    EXPECT_LE(splash->localScale().x, 1.0f);
    EXPECT_EQ(splash->localScale().x, splash->localScale().y);
    EXPECT_NEAR(tadpole.localPosition().y, radius + 7.0f / 60.0f, 1e-4f) << "the tap's own frame moves it";

    // Nothing to meet on the way: the flight stops 14.5 out, facing straight out.
    tadpole.Get<eng::Collider>()->enabled = false;
    // With the frame of the tap this makes 30 frames, half a second at 60 per second, and 7 units
    // a second gives 3.5.
    run->tw.Run(29);
    EXPECT_NEAR(tadpole.localPosition().y, radius + 3.5f, 1e-3f);
    run->tw.RunSeconds(0.7);
    EXPECT_FALSE(splash->activeSelf()) << "the splash is hidden 1.1 s after the launch";
    // The flight has now lasted 3.2 s. Covering 14.5 at 7 a second takes about 2.1 s, so the
    // tadpole has stopped and its position is exact.
    run->tw.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(tadpole.localPosition().y, radius + 14.5f);
    EXPECT_EQ(tadpole.localRotation(), 0.0f);
    EXPECT_EQ(tadpole.parent(), m.rocketPivot.get()) << "no planet was met";
}

TEST(RunPlay, AnAimedLaunchFliesIntoTheNextPlanetAndLandsForOne) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    Object& next = RunDriver::OrbitOf(*m.thirdTopPlanet);
    ASSERT_TRUE(run->WaitLaunchable());
    // Tap once the tadpole points at the next planet.
    auto aimError = [&] {
        Vec3 from = run->Rocket().parent()->position(), at = run->Rocket().position(), to = next.position();
        float out = std::atan2(at.y - from.y, at.x - from.x), want = std::atan2(to.y - at.y, to.x - at.x);
        return std::fabs(eng::DeltaAngle(eng::Degrees(out), eng::Degrees(want)));
    };
    // The swing passes the right direction by itself, so the test only has to wait for it. Ten
    // seconds of frames are allowed.
    ASSERT_TRUE(run->RunUntil([&] { return aimError() < 2.0f; }, 600));
    run->TapWater();
    ASSERT_TRUE(run->RunUntil([&] { return run->Rocket().parent() == &next; }, 180));
    EXPECT_EQ(m.score, 1);
    EXPECT_FALSE(m.shootUp);
    EXPECT_EQ(m.rocketPivot.get(), &next);
    EXPECT_EQ(m.planetToLookAt.get(), &next);
    // The tadpole is attached where it touched the planet's rim, not at orbit distance. The wait
    // lets the landing ease finish before the radius is compared.
    ASSERT_TRUE(run->WaitLaunchable());
    EXPECT_NEAR(run->Rocket().localPosition().y, 1.2f, 0.02f) << "eased out to the orbit radius";
}

TEST(RunPlay, AMissedLaunchEndsTheRunAtTheEdgeOfThePond) {
    for (float side : {1.0f, -1.0f}) {
        auto run = StartRun({});
        ManagerGame& m = *run->man;
        // Puts the planned star far out of reach, so the loss leads straight to the end window and
        // no revive is offered for it.
        m.starPos = 100;
        ASSERT_TRUE(run->WaitLaunchable());
        // Pointing sideways and a little down, where no planet is.
        ASSERT_TRUE(run->RunUntil([&] { return side * SwingAngle(*run) > 100.0f; }, 600));
        run->TapWater();
        ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 1; }, 300)) << "side " << side;
        EXPECT_EQ(m.score, 0);
        EXPECT_TRUE(m.endGameScene->activeSelf());
    }
}

// ============================================================ landings and jump kinds

TEST(RunPlay, JumpKindsScoreAndStartHyperJumps) {
    // p: the next planet up (thirdTopPlanet), d: one skipped (secTopPlanet),
    // t: two skipped (topPlanet), T: topPlanet at the end of a hyper jump.
    struct Case {
        const char* jumps;
        std::vector<int> gained;
        std::vector<bool> doubleAfter;
        bool hyper;             // the last landing starts a hyper jump
        const char* log;        // the line it writes, or nullptr
        const char* celebrate;  // the text shown, or nullptr
    };
    // A skip of one planet is remembered across one ordinary jump but not two: after "dp" the
    // marker still stands, after "dpp" it is gone. Only two skips in direct succession start a
    // hyper jump, so "dpd" gains 2, 1 and 2 and nothing more.
    const std::vector<Case> cases{
        {"p", {1}, {false}, false, nullptr, nullptr},
        {"d", {2}, {true}, false, nullptr, nullptr},
        {"t", {3}, {false}, true, "TripleJump", "TripleText"},
        {"dd", {2, 2}, {true, false}, true, "DoubleDoubleJump", "DoubleText"},
        {"dpd", {2, 1, 2}, {true, true, true}, false, nullptr, nullptr},
        {"dpp", {2, 1, 1}, {true, true, false}, false, nullptr, nullptr},
        {"T", {1}, {false}, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        auto run = StartRun({{keys::PlaceIndex, 1}});
        ManagerGame& m = *run->man;
        SCOPED_TRACE(c.jumps);
        std::string jumps = c.jumps;
        for (size_t i = 0; i < jumps.size(); ++i) {
            ASSERT_TRUE(run->WaitLaunchable());
            // Set before the landing to play the end of a hyper jump. The same planet would
            // otherwise count as a triple jump for 3, but here it must score 1 and start nothing.
            if (jumps[i] == 'T') m.hyperJumping = true;
            // The links are read afresh for each jump, since the spawns that follow a landing move
            // them up.
            Object& target = jumps[i] == 'p' ? *m.thirdTopPlanet : jumps[i] == 'd' ? *m.secTopPlanet : *m.topPlanet;
            int before = m.score;
            // The wait at the head of the loop matters here: the previous landing must have eased
            // out before the next can be staged.
            run->LandOn(target);
            ASSERT_EQ(run->Rocket().parent(), &RunDriver::OrbitOf(target));
            EXPECT_EQ(m.score - before, c.gained[i]) << "landing " << i;
            EXPECT_EQ(m.doubleJump, c.doubleAfter[i]) << "landing " << i;
            EXPECT_EQ(m.scoreText->text, std::to_string(m.score));
        }
        EXPECT_EQ(m.hyperJump, c.hyper);
        EXPECT_EQ(m.hyperJumpCount, c.hyper ? 1 : 0);
        EXPECT_FALSE(m.hyperJumping && !c.hyper) << "an ordinary landing ends a hyper jump's marker";
        for (const char* line : {"TripleJump", "DoubleDoubleJump"})
            EXPECT_EQ(run->tw.world.log().Contains(line), c.log != nullptr && std::string(c.log) == line) << line;
        if (c.celebrate != nullptr) {
            EXPECT_TRUE(m.firework->activeSelf());
            EXPECT_TRUE(run->tw.world.FindPath(std::string("/Camera/") + c.celebrate)->activeSelf());
            EXPECT_TRUE(m.disableClick);
            run->tw.RunSeconds(1.45);
            EXPECT_FALSE(m.firework->activeSelf());
            EXPECT_FALSE(run->tw.world.FindPath(std::string("/Camera/") + c.celebrate)->activeSelf());
        }
    }
}

TEST(RunPlay, TapsDoNothingDuringTheLandingEaseOrAHyperJump) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(run->WaitLaunchable());
    // LandOn leaves the landing ease running, with mouseDisable set. The tap below falls into that
    // time on purpose.
    run->LandOn(*m.thirdTopPlanet);
    ASSERT_TRUE(m.mouseDisable);
    Object* orbit = run->Rocket().parent();
    run->TapWater();
    EXPECT_FALSE(m.shootUp);
    EXPECT_EQ(run->Rocket().parent(), orbit);
    EXPECT_TRUE(RunDriver::AttachOf(*orbit->parent()).attached) << "the tap did not leave the pad";

    ASSERT_TRUE(run->WaitLaunchable());
    run->LandOn(*m.topPlanet);
    ASSERT_TRUE(m.hyperJump);
    // Taps are repeated across the swing before the flight, so that a single refused tap cannot
    // hide a gap in which one would get through.
    for (int i = 0; i < 30; ++i) {
        run->TapWater();
        EXPECT_FALSE(m.shootUp);
    }
}

TEST(RunPlay, HyperJumpFliesStraightUpForFourAndItsLandingScoresOne) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(run->WaitLaunchable());
    run->LandOn(*m.topPlanet);
    ASSERT_EQ(m.score, 3);
    ASSERT_TRUE(m.hyperJump);
    // It swings on until the top marker, turns upright and flies to a planet
    // spawned for it directly above, where it lands.
    std::vector<int> scores{m.score};
    // The condition also notes each new score it sees after a frame. A list of just 3 and 8
    // therefore proves that no frame showed 7, the value between the flight's bonus and the
    // landing's point.
    ASSERT_TRUE(run->RunUntil(
        [&] {
            if (m.score != scores.back()) scores.push_back(m.score);
            // Both parts are needed: the hyper jump must be over and the tadpole must hang from
            // something again, as it has no parent while it flies.
            return !m.hyperJump && run->Rocket().parent() != nullptr;
        },
        900));
    ASSERT_TRUE(m.toLandAfterHyper);
    Object& landing = *m.toLandAfterHyper;
    EXPECT_EQ(run->Rocket().parent(), &RunDriver::OrbitOf(landing));
    EXPECT_EQ(landing.position().x, m.planetAfterJumpXPos);
    // The flight's +4 and its landing's +1 come in the same frame; no jump bonus.
    EXPECT_EQ(scores, (std::vector<int>{3, 8}));
    EXPECT_FALSE(m.hyperJumping);
    EXPECT_EQ(m.hyperJumpCount, 1);
    // The landing planet slides for one frame only (not the 0.7 of a first
    // landing), and taps come back 0.4 s later.
    float y = landing.position().y;
    // Together the two waits bracket the 0.4 s: taps are still held at 0.35 s and free again at
    // 0.45 s.
    run->tw.RunSeconds(0.35);
    EXPECT_TRUE(m.disableClick);
    EXPECT_GT(landing.position().y, y - 0.2f);
    run->tw.RunSeconds(0.1);
    EXPECT_FALSE(m.disableClick);
    ASSERT_TRUE(run->WaitLaunchable());
    run->TapWater();
    EXPECT_TRUE(m.shootUp);
}

TEST(RunPlay, HyperJumpStartedOnTheTopMarkerStillFliesAndLands) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    ASSERT_TRUE(run->WaitLaunchable());
    // A triple jump that arrives at the top of the planet, inside the top marker:
    // the flight starts while the landing ease is still running.
    run->TapWater();
    // The tap above has to come first, because only a tadpole in flight can land. It is then put
    // near the top edge of the orbit's collider, at 0.9 of its radius, to be sure that they touch.
    Object& orbit = RunDriver::OrbitOf(*m.topPlanet);
    Vec3 at = orbit.position();
    float rim = orbit.Get<eng::Collider>()->WorldRadius();
    run->Rocket().SetPosition(Vec3{at.x, at.y + 0.9f * rim, run->Rocket().position().z});
    run->tw.Run(1);
    ASSERT_EQ(m.score, 3);
    ASSERT_TRUE(m.hyperJump);
    ASSERT_TRUE(run->RunUntil([&] { return !m.hyperJump && run->Rocket().parent() != nullptr; }, 900))
        << "the flight ends on the planet spawned for it";
    // Same total as the usual flight: 3 for the triple jump, 4 for the flight and 1 for its
    // landing.
    EXPECT_EQ(m.score, 8);
}

// On a slow device the tadpole turns upright in a frame or two, before the
// flight's end height is known; the flight waits for it and still lands.
TEST(RunPlay, HyperJumpLandsAtLongFrameTimes) {
    for (double frame : {0.05, 0.1}) {
        SCOPED_TRACE(frame);
        auto run = StartRun({{keys::PlaceIndex, 1}});
        ManagerGame& m = *run->man;
        // Changed after set-up, so only the play itself runs at 20 and 10 frames a second.
        run->tw.UseFrameTime(frame);
        // The run is over once a revive is offered or a window slides in.
        auto lost = [&] { return m.reviveOrNot || m.plane->object().activeSelf() || m.goDown == 1 || m.goDown == 2; };
        ASSERT_TRUE(run->WaitLaunchable());
        run->LandOn(*m.topPlanet);
        ASSERT_TRUE(m.hyperJump);
        // The wait also stops on a loss, so the failure is reported by the check after it as a
        // lost run and not as a wait that ran out.
        ASSERT_TRUE(run->RunUntil([&] { return lost() || (!m.hyperJump && run->Rocket().parent() != nullptr); }, 300));
        EXPECT_FALSE(lost());
        ASSERT_TRUE(m.toLandAfterHyper);
        EXPECT_EQ(run->Rocket().parent(), &RunDriver::OrbitOf(*m.toLandAfterHyper));
        EXPECT_EQ(m.score, 8);
        run->tw.RunSeconds(1.0);
        EXPECT_EQ(run->Rocket().parent(), &RunDriver::OrbitOf(*m.toLandAfterHyper)) << "it stays landed";
        EXPECT_FALSE(lost());
    }
}

// ============================================================ the swing over the top

TEST(RunPlay, SwingTurnsAtTheSideMarkersAndStaysOverTheTop) {
    auto run = StartRun({});
    ManagerGame& m = *run->man;
    int turns = 0;
    bool left = m.left;
    float widest = 0.0f;
    // Ten seconds, checked frame by frame. The turns are counted from changes of m.left, and the
    // widest angle has to be tracked on the way because it is only reached for a moment.
    for (int f = 0; f < 600; ++f) {
        run->tw.Run(1);
        widest = std::max(widest, std::fabs(SwingAngle(*run)));
        if (m.left != left) ++turns;
        left = m.left;
    }
    EXPECT_GE(turns, 6) << "back and forth over the top";
    EXPECT_LT(widest, 125.0f) << "never past the side markers";
    EXPECT_GT(widest, 90.0f);
    // This line is written when the swing is put back on top, as the next test provokes. An
    // ordinary swing must never need it.
    EXPECT_FALSE(run->tw.world.log().Contains("BUGG"));
}

TEST(RunPlay, SecondLeftMarkerSinceTheTopPutsTheSwingBackOnTop) {
    auto run = StartRun({});
    ManagerGame& m = *run->man;
    // Heading left from the top, as if the left marker had already been met once.
    ASSERT_TRUE(run->RunUntil([&] { return m.passedTop && !m.left && SwingAngle(*run) > 30.0f; }));
    // Counts as one left marker already met since the top. The coming one is then the second,
    // which is taken as a swing that has gone wrong and is reset.
    m.checkWithNum = 1;
    ASSERT_TRUE(run->RunUntil([&] { return run->tw.world.log().Contains("BUGG"); }, 120));
    EXPECT_EQ(run->Rocket().parent()->rotation(), 0.0f);
    EXPECT_NEAR(SwingAngle(*run), 0.0f, 1e-3f);
    EXPECT_FALSE(m.left);
    EXPECT_EQ(m.checkWithNum, 0);
}

// ============================================================ pickups

TEST(RunPlay, CoinsAndThePurpleStarArePickedUpByTheTadpole) {
    auto run = StartRun({{keys::PurpleStar, 2}});
    ManagerGame& m = *run->man;
    Object& tadpole = run->Rocket();
    // Moves the pickup to the tadpole and not the other way round, so the swing goes on
    // undisturbed. The holder is switched on first, and one frame is enough for the contact. The
    // holder's child is what is picked up, so that is what has to be moved.
    auto touch = [&](Object& holder) {
        holder.SetActive(true);
        holder.child(0)->SetPosition(tadpole.position().xy());
        run->tw.Run(1);
    };
    for (int picked = 1; picked <= 2; ++picked) {
        Object& holder = *m.coins[size_t(picked)];
        touch(holder);
        EXPECT_FALSE(holder.child(0)->activeSelf());
        EXPECT_EQ(m.coinCount, picked);
        EXPECT_EQ(run->tw.world.FindPath("/Camera/Hud/CoinText")->Get<eng::TextLabel>()->text, std::to_string(picked));
    }

    Object& star = *m.purpleStar->child(0);
    touch(*m.purpleStar);
    // The star is saved at the moment it is touched, from 2 to 3, and does not wait for the run to
    // end.
    EXPECT_EQ(run->tw.store.GetInt(keys::PurpleStar), 3);
    EXPECT_TRUE(m.caughtStar);
    EXPECT_EQ(m.starText->text, "3 | 5");
    EXPECT_EQ(star.parent(), &m.object()) << "it keeps its place on screen";
    Object& bar = *run->tw.world.FindPath("/Camera/Hud/StarBar");
    EXPECT_TRUE(bar.activeSelf());
    auto& slots = star.Get<game::StarCollected>()->stars;
    EXPECT_TRUE(slots[0]->activeSelf() && slots[1]->activeSelf()) << "the stars held before light up";
    // The slots count from 0. With two stars held, slots 0 and 1 light up at once and index 2 is
    // the slot the new star is on its way to.
    EXPECT_EQ(star.Get<game::StarCollected>()->currentIndex, 2);
    run->tw.RunSeconds(6.05);
    EXPECT_FALSE(bar.activeSelf());
}

// Mirrored holders put the coins on the left of their planet, plain ones on the
// right, also when the same holders come back from the recycler for the next planet.
TEST(RunPlay, CoinsSlideOutOnTheSideTheirPlanetWasGiven) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    Vec3 bin = run->tw.world.FindPath("/Camera/Recycler")->position();
    // The third round is the important one: the holders come back from a plain planet and must be
    // mirrored again. The second shows the reverse, that nothing mirrored is left over from the
    // first.
    for (bool mirrored : {true, false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        Object& planet = *m.thirdTopPlanet;
        game::AttachRocket& att = RunDriver::AttachOf(planet);
        // Both flags are set before the frame in which the planet fetches its coins. The side is
        // read at that point.
        att.gotCoins = true;
        att.coinRightSide = mirrored;
        run->tw.Run(1);
        ASSERT_TRUE(att.coin1 && att.coin2 && att.coin3);
        EXPECT_EQ(att.coin1->parent(), m.coins[0].get()) << "the first free holders, back from the pool";
        ASSERT_TRUE(run->WaitLaunchable());
        run->LandOn(planet);
        // The coins slide while scaleUp is set, so their side can only be judged once it has
        // cleared.
        ASSERT_TRUE(run->RunUntil([&] { return !att.scaleUp; }));
        for (auto* coin : {&att.coin1, &att.coin2, &att.coin3}) {
            float side = (*coin)->position().x - RunDriver::OrbitOf(planet).position().x;
            if (mirrored)
                EXPECT_LT(side, -0.5f);
            else
                EXPECT_GT(side, 0.5f);
        }
        // Off to the next planet; this one sinks into the recycler, which takes
        // its holders back for the next coins.
        ASSERT_TRUE(run->WaitLaunchable());
        // The tadpole must be off the planet before it goes to the recycler. With the tadpole
        // still on it the run would end there.
        run->LandOn(*m.thirdTopPlanet);
        planet.SetPosition(bin);
        run->tw.Run(2);
        ASSERT_FALSE(m.coins[0]->activeSelf());
    }
}

// The enemy planet is a guarded planet, not a second chaser: a run has the one
// chaser of the scene, and once its chase is over the view is back at its height.
TEST(RunPlay, EnemyPlanetBringsNoSecondChaserAndTheViewComesBack) {
    auto run = StartRun({{keys::PlaceIndex, 2}});
    ManagerGame& m = *run->man;
    // Taken before the chase begins, as the value that must be restored exactly afterwards.
    const float sceneOffset = m.camOffset;
    // The chaser comes level with the tadpole and sets off.
    Object& chaser = m.enemyTad->object();
    Vec3 at = run->Rocket().position();
    chaser.SetActive(true);
    // Close beside the tadpole and only half a unit above it, which is near enough for the chase
    // to start in the next frame.
    chaser.SetPosition(Vec3{at.x + 2.0f, at.y + 0.5f, chaser.position().z});
    run->tw.Run(1);
    ASSERT_TRUE(m.enemyTad->startCatch);
    // Meanwhile the spawner draws an enemy planet.
    Object* enemyPlanet = nullptr;
    // The kind is left to chance, so the spawner is asked again until it comes up, with the
    // cool-down cleared each time. The limit only keeps the test from running on for ever.
    for (int i = 0; i < 300 && enemyPlanet == nullptr; ++i) {
        m.challengeCoolDown = 0;
        Spawn(*run);
        if (KindOf(m) == "EnemyPlanet") enemyPlanet = m.topPlanet.get();
    }
    ASSERT_NE(enemyPlanet, nullptr);
    run->tw.Run(1);
    int chasers = 0;
    // Counts over all objects of the world, active or not, so a hidden second chaser would be
    // found too.
    for (auto& o : run->tw.world.objects()) chasers += o->Get<game::EnemyTadpole>() != nullptr ? 1 : 0;
    EXPECT_EQ(chasers, 1);

    // The tadpole climbs far above the enemy planet, and the chase is given up.
    for (int i = 0; i < 20 && m.thirdTopPlanet->position().y < enemyPlanet->position().y + 11.0f; ++i) {
        m.challengeCoolDown = 0;
        Spawn(*run);
    }
    ASSERT_TRUE(run->WaitLaunchable());
    run->LandOn(*m.thirdTopPlanet);
    ASSERT_GT(run->Rocket().position().y, enemyPlanet->position().y + 10.0f);
    run->tw.RunSeconds(4.0);
    EXPECT_FALSE(chaser.activeSelf());
    EXPECT_EQ(m.camOffset, sceneOffset);
    // The offset itself is compared exactly, but the view follows its planet with an ease and the
    // planets keep moving, so its height only has to be close.
    EXPECT_NEAR(m.object().position().y - m.planetToLookAt->position().y, sceneOffset, 0.25f);
}

// ============================================================ hazards and the recycler

TEST(RunPlay, HazardsAndTheRecyclerEndTheRun) {
    for (const char* by : {"/Camera/EdgeLeft", "/Camera/EdgeRight", "/Camera/EdgeTop", "recycler"}) {
        auto run = StartRun({});
        ManagerGame& m = *run->man;
        m.starPos = 100;  // no revive for the planned star
        SCOPED_TRACE(by);
        ASSERT_TRUE(run->WaitLaunchable());
        // The tadpole hangs from the orbit and the orbit from the planet, so the planet is two
        // steps up.
        Object& start = *run->Rocket().parent()->parent();
        if (std::string(by) == "recycler") {
            // Its planet sinks below the view with the tadpole still on it.
            Vec3 bin = run->tw.world.FindPath("/Camera/Recycler")->position();
            start.SetPosition(Vec3{0.0f, bin.y, 0.0f});
        } else {
            // The tadpole is put in the middle of the edge's collider, so the contact does not
            // depend on the size of either.
            Vec2 edge = run->tw.world.FindPath(by)->Get<eng::Collider>()->WorldCenter();
            run->Rocket().SetPosition(Vec3{edge.x, edge.y, run->Rocket().position().z});
        }
        run->tw.Run(2);
        EXPECT_EQ(m.goDown, 1);
        EXPECT_TRUE(m.endGameScene->activeSelf());
        EXPECT_TRUE(m.homeButton->activeSelf());
        EXPECT_FALSE(run->tw.shared.die);
        EXPECT_EQ(m.mainSpeed, 0.0f);
        if (std::string(by) == "recycler") {
            EXPECT_FALSE(start.activeSelf());
            EXPECT_FALSE(RunDriver::AttachOf(start).attached) << "the pool planet is reset for reuse";
        }
    }
}

TEST(RunPlay, AnEmptyPlanetReachingTheRecyclerGoesBackToThePool) {
    auto run = StartRun({{keys::PlaceIndex, 1}});
    ManagerGame& m = *run->man;
    Object& ahead = *m.thirdTopPlanet;
    ASSERT_TRUE(InPool(m, &ahead));
    ahead.SetPosition(run->tw.world.FindPath("/Camera/Recycler")->position());
    // Time for the contact to be found and for the recycler to act on it.
    run->tw.Run(2);
    EXPECT_FALSE(ahead.activeSelf());
    EXPECT_FALSE(run->tw.shared.die);
    // No window has moved. Losing depends on the tadpole being on the planet, not on a planet
    // reaching the recycler.
    EXPECT_EQ(m.goDown, 0);
    // The returned planet comes first in pool order again, ahead of those not used yet, which is
    // why the next plain spawn can be expected to take it.
    ASSERT_EQ(FirstFreePool(m), &ahead);
    m.challengeCoolDown = 3;
    Spawn(*run);
    EXPECT_EQ(m.topPlanet.get(), &ahead);
    EXPECT_TRUE(ahead.activeSelf());
}

}  // namespace
