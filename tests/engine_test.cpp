// The engine's contract, told as small stories: frame order, set-up, routines,
// contacts, the point test, scenes and the frame clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/Sound.h"
#include "engine/services/BoardBook.h"
#include "tests/support/TestWorld.h"

using eng::Vec2;
using eng::Vec3;
using testing_support::TestWorld;

namespace {

// Shared by the probes below and cleared before each test. Because they all write to this one
// list, comparing it whole checks the order of calls across objects as well as their number.
std::vector<std::string> journal;

// Writes what happens to it into the journal.
class Probe : public eng::Behaviour {
public:
    std::string label;
    void Setup() override { journal.push_back(label + ".setup"); }
    void Step() override { journal.push_back(label + ".step"); }
    void OnTrigger(eng::Collider& other) override { journal.push_back(label + ".enter:" + other.object().name); }
    void OnTap() override { journal.push_back(label + ".tap"); }
};

// Behaves like its base and differs only in the order value it is registered with, which puts it
// ahead of Probe in a frame.
class EarlyProbe : public Probe {};

// Runs a routine that journals each resumption.
class Waiter : public eng::Behaviour {
public:
    // Journals the frame number at each stage, so a test can tell in which frame a wait ended. The
    // text before the first co_await is written by the call that starts the routine.
    eng::Routine Twice(double first, double second) {
        journal.push_back("start@" + std::to_string(world().frameCount()));
        co_await eng::Wait(first);
        journal.push_back("first@" + std::to_string(world().frameCount()));
        co_await eng::Wait(second);
        journal.push_back("second@" + std::to_string(world().frameCount()));
    }
    // Throws after a wait, so the error arises while a frame is resuming the routine and not in
    // the call that starts it.
    eng::Routine FailAfter(double seconds) {
        co_await eng::Wait(seconds);
        throw eng::LoadError("prefabs/broken.json: no such component type");
    }
};

// SetUp calls this for each test, but the registry outlives them, so the flag lets the types be
// defined once in the process.
void RegisterProbes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Registry::Define<Probe>("Probe").Field("label", &Probe::label);
    eng::Registry::Define<EarlyProbe>("EarlyProbe").Order(-5).Field("label", &EarlyProbe::label);
    eng::Registry::Define<Waiter>("Waiter");
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbes();
        journal.clear();
    }
    // Makes an object with one component of type T. Probes also take the object's name as their
    // label, which is how journal lines can be matched to objects; the check is made at compile
    // time because Waiter has no label. Without a parent the object stands at the top level.
    template <class T>
    T& Add(const std::string& name, eng::Object* parent = nullptr) {
        auto& o = tw.world.CreateObject(name, parent);
        auto& p = o.Add<T>();
        if constexpr (std::is_base_of_v<Probe, T>) p.label = name;
        return p;
    }
    TestWorld tw;
};

TEST_F(Engine, FrameOrderIsSetUpThenStepsByOrderValueThenSceneOrder) {
    Add<Probe>("a");
    Add<EarlyProbe>("b");
    tw.Run(2);
    // b was made second but has the lower order value, so it leads in both phases. Both set-ups
    // come before either step, and the second frame adds steps alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.setup", "a.setup", "b.step", "a.step", "b.step", "a.step"}));
}

TEST_F(Engine, SetUpRunsOnceEvenAfterReactivation) {
    auto& p = Add<Probe>("a");
    tw.Run(1);
    p.object().SetActive(false);
    tw.Run(1);
    p.object().SetActive(true);
    tw.Run(1);
    // Three frames but two steps: the middle frame ran with the object inactive, and switching it
    // on again brought no second set-up.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.setup", "a.step", "a.step"}));
}

// Covers the two ways of being off: the behaviour's own switch, and an inactive parent above an
// object that is itself active. Set-up is put off until the behaviour is first on, not skipped.
TEST_F(Engine, DisabledAndInactiveBehavioursNeitherSetUpNorStep) {
    auto& p = Add<Probe>("a");
    p.enabled = false;
    auto& parent = tw.world.CreateObject("parent");
    Add<Probe>("child", &parent);
    parent.SetActive(false);
    tw.Run(2);
    EXPECT_TRUE(journal.empty());
    p.enabled = true;
    tw.Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.setup", "a.step"}));
}

TEST_F(Engine, ObjectActivatedDuringAStepIsSetUpBeforeItsFirstStep) {
    auto& later = Add<Probe>("later");
    later.object().SetActive(false);
    struct Activator : eng::Behaviour {
        eng::Object* target = nullptr;
        void Step() override { target->SetActive(true); }
    };
    // The type is local to this test, so it is registered here; the flag keeps a repeated run of
    // the test in one process from defining it twice.
    static bool registered = false;
    if (!registered) eng::Registry::Define<Activator>("Activator"), registered = true;
    auto& a = tw.world.CreateObject("activator").Add<Activator>();
    a.target = &later.object();
    tw.Run(1);
    // Switched on during the step: set up after the steps, first step next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"later.setup"}));
    tw.Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"later.setup", "later.step"}));
}

// A clone made during a step that already overlaps a collider (a planet placed
// on the tadpole), and a behaviour that a contact handler switches on, both set
// up before they hear of their contact.
TEST_F(Engine, NoBehaviourMeetsAContactBeforeItsSetUp) {
    auto& rider = Add<Probe>("rider");
    rider.object().Add<eng::Collider>().radius = 1.0f;
    struct Spawner : eng::Behaviour {
        void Step() override {
            // Acts in the second frame only, so the first can set up the objects already there and
            // be cleared from the journal.
            if (world().frameCount() != 2) return;
            auto& planet = world().CreateObject("planet");
            planet.Add<eng::Collider>().radius = 1.0f;
            planet.Add<Probe>().label = "planet";
        }
    };
    // Switches on the probe beside it when something enters.
    struct Switch : eng::Behaviour {
        Probe* other = nullptr;
        void OnTrigger(eng::Collider&) override { other->enabled = true; }
    };
    static bool registered = false;
    if (!registered) eng::Registry::Define<Spawner>("Spawner"), eng::Registry::Define<Switch>("Switch"), registered = true;
    tw.world.CreateObject("spawner").Add<Spawner>();
    auto& sw = rider.object().Add<Switch>();
    auto& late = rider.object().Add<Probe>();
    late.label = "late";
    late.enabled = false;
    sw.other = &late;
    // Leaves the set-ups of frame 1 out of the comparison below.
    tw.Run(1);
    journal.clear();
    tw.Run(1);
    // The planet is made during the steps and set up before contacts are told. The rider's
    // components then hear in the order they were added: its probe, then the switch, which enables
    // the late probe. That one is set up on the spot and still hears of the same contact. The
    // planet's side comes last.
    EXPECT_EQ(journal, (std::vector<std::string>{"rider.step", "planet.setup", "rider.enter:planet", "late.setup",
                                                 "late.enter:planet", "planet.enter:rider"}));
}

// Failures print the value types as values, every digit of a float included.
TEST(ValuePrinting, ValueTypesPrintAsValues) {
    // Nine significant digits are enough to tell any two floats apart, so 0.1f shows as
    // 0.100000001 and a failed comparison never prints two equal-looking values.
    EXPECT_EQ(testing::PrintToString(Vec2{1.0f, 0.1f}), "(1, 0.100000001)");
    EXPECT_EQ(testing::PrintToString(Vec3{-2.5f, 0.0f, 10.0f}), "(-2.5, 0, 10)");
    EXPECT_EQ(testing::PrintToString(eng::Color{1.0f, 0.5f, 0.25f, 2.0f}), "rgba(1, 0.5, 0.25, 2)");
    EXPECT_EQ(testing::PrintToString(eng::BoardEntry{"ann", 40}), "{\"ann\", 40}");
    EXPECT_EQ(testing::PrintToString(eng::HeldReport{"highscore", "ann", 40}), "{\"highscore\", \"ann\", 40}");
}

TEST_F(Engine, RoutineRunsFirstPartAtOnceAndResumesWhenTheWaitIsOver) {
    auto& w = Add<Waiter>("w");
    tw.Run(1);
    w.StartRoutine(w.Twice(0.1, 0.5));
    // Already there before another frame runs: starting a routine carries it to its first wait.
    EXPECT_EQ(journal.back(), "start@1");
    tw.Run(40);
    // 0.1 s at 1/60 s is 6 frames; 0.5 s more is 30 frames.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@1", "first@7", "second@37"}));
}

// A content mistake found inside a routine reaches the frame's caller, which
// ends the game with the status of a bad content file; the world stays sound.
TEST_F(Engine, AnErrorInARoutineGoesOnToTheFramesCaller) {
    auto& w = Add<Waiter>("w");
    // Due after 0.05 s, or 3 frames, so the first Run below is cut short by the exception and its
    // remaining frames do not happen.
    w.StartRoutine(w.FailAfter(0.05));
    w.StartRoutine(w.Twice(0.0, 0.5));
    EXPECT_THROW(tw.Run(10), eng::LoadError);
    // The second wait of the other routine is 30 frames, so 40 are enough to finish it wherever
    // the exception fell.
    tw.Run(40);
    EXPECT_EQ(journal.back().rfind("second@", 0), 0u) << "the other routine still runs";
}

TEST_F(Engine, RoutineStopRules) {
    struct Case {
        const char* name;
        void (*act)(Waiter&);
        bool resumes;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The rows draw the
    // line between switching off the behaviour, which leaves its routines running, and switching
    // off its object or anything above it, which ends them for good.
    const Case cases[] = {
        {"disabling the host keeps it", [](Waiter& w) { w.enabled = false; }, true},
        {"deactivating the host's object stops it", [](Waiter& w) { w.object().SetActive(false); }, false},
        {"deactivating a parent stops it", [](Waiter& w) { w.object().parent()->SetActive(false); }, false},
        {"an explicit stop", [](Waiter& w) { w.StopAllRoutines(); }, false},
        {"removing the object", [](Waiter& w) { w.world().Remove(w.object()); }, false},
        {"removing the host alone", [](Waiter& w) { w.world().RemoveComponent(w); }, false},
    };
    for (const Case& c : cases) {
        // A world for each row, so that a host removed or a routine left running in one cannot
        // affect the next.
        TestWorld local;
        journal.clear();
        auto& parent = local.world.CreateObject("p");
        auto& w = local.world.CreateObject("w", &parent).Add<Waiter>();
        // The start is journaled before the action in each row, so it says nothing here; whether
        // "first@" follows is what tells if the routine lived on. Its wait is 3 frames, well
        // inside the 10 run below.
        w.StartRoutine(w.Twice(0.05, 0.05));
        c.act(w);
        // Reactivating does not bring a stopped routine back.
        parent.SetActive(true);
        w.object().SetActive(true);
        local.Run(10);
        bool resumed = std::find_if(journal.begin(), journal.end(),
                                    [](const std::string& s) { return s.rfind("first@", 0) == 0; }) != journal.end();
        EXPECT_EQ(resumed, c.resumes) << c.name;
    }
}

TEST_F(Engine, TriggerEntersOnceAndAgainWhenSwitchedOnInside) {
    auto& a = Add<Probe>("a");
    auto& ca = a.object().Add<eng::Collider>();
    ca.radius = 1.0f;
    auto& b = Add<Probe>("b");
    auto& cb = b.object().Add<eng::Collider>();
    cb.radius = 1.0f;
    // Five apart with radii adding up to 2: no contact in the first frame.
    b.object().SetLocalPosition(Vec3{5, 0, 0});
    tw.Run(1);
    journal.clear();

    // One apart, so the circles overlap, and they stay so for three frames to show that staying
    // inside is not entering again.
    b.object().SetLocalPosition(Vec3{1, 0, 0});
    tw.Run(3);
    auto enters = [] {
        return std::count_if(journal.begin(), journal.end(),
                             [](const std::string& s) { return s.find(".enter:") != std::string::npos; });
    };
    EXPECT_EQ(enters(), 2);  // one enter, delivered to both objects
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.enter:b"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.enter:a"), journal.end());

    journal.clear();
    // A frame spent disabled ends the contact, which is why switching it on again counts as a new
    // one without anything having moved.
    cb.enabled = false;
    tw.Run(1);
    cb.enabled = true;  // switched on while inside: enters again
    tw.Run(1);
    EXPECT_EQ(enters(), 2);
}

TEST_F(Engine, BoxAndRotatedBoxContacts) {
    auto& a = Add<Probe>("a");
    auto& box = a.object().Add<eng::Collider>();
    box.box = true;
    // Lying flat, the box reaches 0.1 above its centre, and the circle at height 1.5 reaches down
    // to 1.4, so they are clear of each other. Turned by 90 degrees the box reaches up to 2 and
    // passes through the circle.
    box.size = {4.0f, 0.2f};
    auto& b = Add<Probe>("b");
    b.object().Add<eng::Collider>().radius = 0.1f;
    b.object().SetLocalPosition(Vec3{0, 1.5f, 0});
    tw.Run(1);
    EXPECT_TRUE(journal.empty() || std::find(journal.begin(), journal.end(), "a.enter:b") == journal.end());
    a.object().SetLocalRotation(90.0f);  // the long side now stands up through b
    tw.Run(1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.enter:b"), journal.end());
}

// The higher layer lies in front. The tap at 0.5 is inside both circles, the point at 1.5 only
// inside the larger one behind, so the second check shows that the back collider can be hit where
// nothing covers it.
TEST_F(Engine, PointTestPicksTheFrontMostAndTapsReachOnlyIt) {
    auto& back = Add<Probe>("back");
    back.object().Add<eng::Collider>().radius = 2.0f;
    back.object().SetLayer(1);
    auto& front = Add<Probe>("front");
    front.object().Add<eng::Collider>().radius = 1.0f;
    front.object().SetLayer(5);
    auto& cam = tw.world.CreateObject("cam").Add<eng::Camera>();
    (void)cam;
    tw.Run(1);
    journal.clear();
    tw.TapAt({0.5f, 0.0f});
    EXPECT_NE(std::find(journal.begin(), journal.end(), "front.tap"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "back.tap"), journal.end());
    EXPECT_EQ(&tw.world.PointTest({1.5f, 0.0f})->object(), &back.object());
}

TEST_F(Engine, LinksReadEmptyOnceTheTargetIsRemoved) {
    auto& o = tw.world.CreateObject("o");
    auto& sprite = o.Add<eng::Sprite>();
    // One link to the object and one to a component on it: removing the object has to empty both,
    // so a holder can test its link instead of keeping a pointer that may dangle.
    eng::ObjectLink objLink(&o);
    eng::Link<eng::Sprite> compLink(&sprite);
    tw.world.Remove(o);
    // Code that runs later in the same frame can therefore still reach the object.
    EXPECT_TRUE(objLink);  // removal waits for the end of the frame
    tw.Run(1);
    EXPECT_FALSE(objLink);
    EXPECT_FALSE(compLink);
}

TEST_F(Engine, ARemovedBehaviourGetsNoFurtherCallsAndItsObjectStays) {
    auto& p = Add<Probe>("p");
    eng::Link<Probe> link(&p);
    tw.Run(1);
    // Takes away the component alone. The journal must end with the single step of the first
    // frame, although two more frames run.
    tw.world.RemoveComponent(p);
    tw.Run(2);
    EXPECT_FALSE(link);
    EXPECT_EQ(p.object().Get<Probe>(), nullptr);
    EXPECT_FALSE(p.object().removed());
    EXPECT_EQ(journal, (std::vector<std::string>{"p.setup", "p.step"}));
}

TEST_F(Engine, ReparentingKeepsTheWorldTransform) {
    auto& parent = tw.world.CreateObject("parent");
    // The parent is moved, turned and scaled, so a child that merely kept its local values would
    // jump on being attached.
    parent.SetLocalPosition(Vec3{2, 3, 0});
    parent.SetLocalRotation(90.0f);
    parent.SetLocalScale(Vec3{2, 2, 1});
    auto& child = tw.world.CreateObject("child");
    child.SetLocalPosition(Vec3{1, 1, 0});
    child.SetParent(&parent);
    EXPECT_NEAR(child.position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.position().y, 1.0f, 1e-5f);
    // The child keeps its seen size of 1 below a parent scaled by 2, so its local scale becomes
    // 0.5. In the same way its seen rotation stays 0 below a parent turned by 90 degrees.
    EXPECT_NEAR(child.localScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(child.rotation(), 0.0f, 1e-4f);
    child.SetUp({1.0f, 0.0f});  // point right: a quarter turn clockwise
    // Angles grow counter-clockwise and are given from 0 up to 360, so a quarter turn clockwise
    // reads 270 and not -90.
    EXPECT_NEAR(child.rotation(), 270.0f, 1e-3f);
}

// Turning to a direction asked for before sets the angle again, exactly as the
// first time, whatever the object was turned to in between, and below a parent
// that has turned since.
TEST_F(Engine, TurningToTheSameDirectionAgain) {
    auto& parent = tw.world.CreateObject("parent");
    auto& o = tw.world.CreateObject("o", &parent);
    // Up tilted to the left by about 36.87 degrees, an angle with no exact float value, so an
    // answer worked out another way could differ in its last digits.
    const Vec2 direction{-0.6f, 0.8f};
    o.SetUp(direction);
    float first = o.localRotation();
    o.SetLocalRotation(10.0f);
    o.SetUp(direction);
    // Compared exactly: the rotation in between must leave no trace in the result.
    EXPECT_EQ(o.localRotation(), first);
    parent.SetLocalRotation(30.0f);
    o.SetUp(direction);
    EXPECT_NEAR(o.rotation(), first, 1e-3f);
    // The parent now supplies 30 degrees, so the local angle drops to about 6.87. Taking the
    // parent's turn away may round, hence the tolerance.
    EXPECT_NEAR(o.localRotation(), first - 30.0f, 1e-3f);
}

// Mirrors survive re-parenting: a mirror of both axes is a half turn, which the
// old column-length split lost. The world matrix stays exactly as seen, and going
// back to no parent gives back the local transform the object started with.
TEST_F(Engine, ReparentingKeepsMirrorsAsSeen) {
    struct Case {
        const char* what;
        float rotation;
        Vec2 scale;
        float parentRotation;
        Vec2 parentScale;
    };
    // In each row the parent's two scales have the same size. Unequal ones above a turned child
    // would skew it, and a skew cannot be held by a position, one rotation and two scales, so the
    // matrix could not be kept.
    for (const Case& c : {Case{"both axes under a plain planet", 0.0f, {-1, -1}, 0.0f, {2.15f, 2.15f}},
                          Case{"both axes, turned, under a turned parent", 30.0f, {-1, -1}, 90.0f, {2, 2}},
                          Case{"one axis under a turned parent", 20.0f, {-1, 1}, 45.0f, {1.5f, 1.5f}},
                          Case{"plain object under a mirrored parent", 30.0f, {1, 1}, 0.0f, {-1, 1}}}) {
        SCOPED_TRACE(c.what);
        auto& parent = tw.world.CreateObject("parent");
        parent.SetLocalPosition(Vec3{2, 3, 0});
        parent.SetLocalRotation(c.parentRotation);
        parent.SetLocalScale(c.parentScale);
        auto& child = tw.world.CreateObject("child");
        child.SetLocalPosition(Vec3{-1, 4, 0});
        child.SetLocalRotation(c.rotation);
        child.SetLocalScale(c.scale);
        // Taken before any re-parenting; each later check is made against this one, so errors
        // cannot add up unseen from step to step.
        eng::Affine seen = child.WorldMatrix();
        auto expectSeen = [&] {
            eng::Affine now = child.WorldMatrix();
            // The whole matrix is compared, not rotation and scale, because different pairs of
            // those can describe the same picture: a scale of -1 on both axes equals a turn by 180
            // degrees.
            const float want[] = {seen.a, seen.b, seen.c, seen.d, seen.tx, seen.ty};
            const float got[] = {now.a, now.b, now.c, now.d, now.tx, now.ty};
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "entry " << i;
        };
        child.SetParent(&parent);
        expectSeen();
        child.SetParent(nullptr);
        expectSeen();
        // The difference is taken around the circle, so 359.9999 against 0 counts as close. Here
        // the local values are compared too: the mirror must come back as a mirror, not as the
        // equal half turn.
        EXPECT_NEAR(eng::DeltaAngle(child.localRotation(), c.rotation), 0.0f, 1e-3f);
        EXPECT_NEAR(child.localScale().x, c.scale.x, 1e-5f);
        EXPECT_NEAR(child.localScale().y, c.scale.y, 1e-5f);
    }
}

// After a long stall a frame advances by at most 0.1 s, so 2.5 s becomes 0.1 while 0.02 passes
// unchanged. With a fixed step the measured time is ignored: the 0.5 given still yields a
// sixtieth.
TEST_F(Engine, MeasuredFrameTimeIsClampedAndHeadlessIsFixed) {
    tw.world.fixedStep = false;
    tw.world.Frame(eng::InputState{}, 2.5);
    EXPECT_FLOAT_EQ(tw.world.dt(), 0.1f);
    tw.world.Frame(eng::InputState{}, 0.02);
    EXPECT_FLOAT_EQ(tw.world.dt(), 0.02f);
    tw.world.fixedStep = true;
    tw.world.Frame(eng::InputState{}, 0.5);
    EXPECT_FLOAT_EQ(tw.world.dt(), float(1.0 / 60.0));
}

// Records what reaches it, as the SDL mixer would hear it.
struct SinkLog : eng::AudioSink {
    struct Played {
        uint64_t source;
        bool loop;
        double delay;
    };
    std::vector<Played> played;
    // Keeps what the test compares and drops clip, volume and pan or pitch values. A negative
    // delay means the sound began that long ago and should be joined partway through.
    void Play(uint64_t source, const eng::Clip&, float, float, bool loop, double delay) override {
        played.push_back({source, loop, delay});
    }
    void Stop(uint64_t) override {}
    void SetVolume(uint64_t, float) override {}
};

TEST_F(Engine, ASinkAttachedLaterIsHandedTheSoundsAtThePointTheyReached) {
    auto source = [&](const char* name, const char* clip, bool loop) -> eng::AudioSource& {
        auto& s = tw.world.CreateObject(name).Add<eng::AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    };
    eng::AudioSource& bed = source("Bed", "ambience", true);
    eng::AudioSource& coin = source("Coin", "coin", false);
    eng::AudioSource& later = source("Later", "coin", false);
    eng::AudioSource& over = source("Over", "button", false);
    eng::AudioSource& stopped = source("Stopped", "coin", false);
    // Played first and given a whole second, so that it is over by the time a sink arrives.
    over.Play();
    tw.RunSeconds(1.0);  // longer than the button's click
    bed.Play();
    stopped.Play();
    stopped.Stop();
    tw.Run(6);
    coin.Play();
    // From here three frames pass before the sink is attached. The bed has then run for 6 + 3 = 9
    // frames and the coin for 3, while the delayed sound still has 0.5 - 3 / 60 = 0.45 s to wait.
    later.PlayDelayed(0.5);
    tw.Run(3);

    SinkLog sink;
    tw.world.SetAudioSink(&sink);
    ASSERT_EQ(sink.played.size(), 3u) << "neither the finished nor the stopped sound";
    // Looked up by source, so the test does not depend on the order in which the sounds are handed
    // over.
    std::map<uint64_t, SinkLog::Played> by;
    for (const auto& p : sink.played) by[p.source] = p;
    constexpr double frame = eng::World::kFixedStep;
    EXPECT_NEAR(by[bed.sequence()].delay, -9 * frame, 1e-9);
    EXPECT_TRUE(by[bed.sequence()].loop);
    EXPECT_NEAR(by[coin.sequence()].delay, -3 * frame, 1e-9);
    EXPECT_NEAR(by[later.sequence()].delay, 0.5 - 3 * frame, 1e-9);
    // The sink is a local that dies before the fixture's world, so it has to be detached first.
    tw.world.SetAudioSink(nullptr);
}

// A button's Press sound starts on the frame of its tap; a press switched off
// and one that names no sound stay silent.
TEST_F(Engine, AButtonsPressSoundStartsOnTheFrameOfItsTap) {
    tw.world.CreateObject("cam").Add<eng::Camera>();
    // Three buttons of radius 0.4 set 1.5 apart, so each tap below can land on one of them alone.
    auto button = [&](const char* name, float x, const char* sound, bool on) -> eng::Press& {
        eng::Object& b = tw.world.CreateObject(name);
        b.SetLocalPosition({x, 0.0f, 0.0f});
        b.Add<eng::Collider>().radius = 0.4f;
        auto& press = b.Add<eng::Press>();
        press.sound = sound;
        press.enabled = on;
        return press;
    };
    eng::Press& clicks = button("Clicks", -1.5f, "button", true);
    button("Mute", 0.0f, "", true);
    button("Off", 1.5f, "button", false);
    tw.Run(1);
    SinkLog sink;
    // Attached before the taps, so the sink hears each sound as it starts and not as one handed
    // over late.
    tw.world.SetAudioSink(&sink);
    tw.TapAt({-1.5f, 0.0f});
    ASSERT_EQ(sink.played.size(), 1u);
    EXPECT_EQ(sink.played[0].source, clicks.sequence());
    // No delay and no head start: the sound begins in the very frame that handled the tap.
    EXPECT_EQ(sink.played[0].delay, 0.0);
    EXPECT_FALSE(sink.played[0].loop);
    tw.TapAt({0.0f, 0.0f});
    tw.TapAt({1.5f, 0.0f});
    // Still the one sound from the first button after tapping the other two.
    EXPECT_EQ(sink.played.size(), 1u);
    tw.world.SetAudioSink(nullptr);
}

TEST_F(Engine, RandomRangesIncludeBothEnds) {
    // A fixed seed makes each run draw the same numbers, so this cannot fail by chance. The
    // whole-number range has three values, and 2000 draws are ample to meet both ends; for floats
    // only the bounds are checked.
    eng::Random r(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 5);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        sawLo |= v == 3;
        sawHi |= v == 5;
    }
    EXPECT_TRUE(sawLo && sawHi);
    for (int i = 0; i < 1000; ++i) {
        float f = r.Range(0.1f, 1.0f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 1.0f);
    }
}

}  // namespace

namespace {

TEST_F(Engine, SceneLoadReplacesEverythingButSurvivors) {
    ASSERT_TRUE(tw.world.LoadScene(2));
    auto& keeper = tw.world.CreateObject("Keeper");
    tw.world.KeepAcrossLoads(keeper);
    // Linked to the first camera object itself. After the reload a camera stands at the same path,
    // but it is a new object, so the link must read empty while the path is found again.
    eng::ObjectLink oldCamera(tw.world.FindPath("/Camera"));
    // Counted with the keeper included, as it is in the later count as well.
    size_t count = tw.world.objects().size();
    tw.Run(2);

    EXPECT_FALSE(tw.world.sceneLoadedThisFrame());
    // Asked for between frames, so it is the next frame that ends with the change. Until then the
    // old scene is whole and its objects can be used.
    tw.world.RequestScene(2);  // takes effect at the end of the frame
    tw.Run(1);
    EXPECT_TRUE(tw.world.sceneLoadedThisFrame()) << "the app does not show this frame";
    EXPECT_FALSE(oldCamera);
    EXPECT_NE(tw.world.FindPath("/Camera"), nullptr);
    EXPECT_EQ(tw.world.FindPath("/Keeper"), &keeper);
    EXPECT_NEAR(double(tw.world.objects().size()), double(count), double(count) * 0.1);
    tw.Run(1);
    EXPECT_FALSE(tw.world.sceneLoadedThisFrame());

    // A scene that does not exist yet is logged and ignored.
    EXPECT_FALSE(tw.world.LoadScene(3));
    EXPECT_NE(tw.world.FindPath("/Camera"), nullptr);
    EXPECT_TRUE(tw.world.log().Contains("no scene with build number 3; load ignored"));
}

// The fade holds nothing back: the scene a frame asks for is loaded at that
// frame's end and runs from the next, under a cover that falls evenly to
// nothing over 0.2 s of frames; a pause does not leave it standing.
TEST_F(Engine, ANewSceneRunsAtOnceUnderAShortFade) {
    EXPECT_EQ(tw.world.sceneFade.Alpha(), 0.0f) << "no cover before the first scene";
    ASSERT_TRUE(tw.world.LoadScene(2));
    EXPECT_EQ(tw.world.sceneFade.Alpha(), 1.0f);
    // More frames than the fade lasts, so the next load starts from a clear screen and the cover
    // seen after it is its own.
    tw.Run(20);
    EXPECT_EQ(tw.world.sceneFade.Alpha(), 0.0f);

    tw.world.RequestScene(2);
    // The number of the coming frame. If the change were held back, the count would have moved
    // past it.
    int64_t asked = tw.world.frameCount() + 1;
    tw.Run(1);
    ASSERT_TRUE(tw.world.sceneLoadedThisFrame()) << "no frame waits before the change";
    EXPECT_EQ(tw.world.frameCount(), asked);
    EXPECT_EQ(tw.world.sceneFade.Alpha(), 1.0f);
    // Added after the load, so the change of scene does not sweep it away; its steps are counted
    // over the faded frames.
    Add<Probe>("newcomer");
    // A fade of 0.2 s is 12 frames of a sixtieth, so each takes off a twelfth: after 3 frames 0.75
    // is left, after 12 nothing. The thirteenth checks that the value stays at 0 and does not go
    // below.
    for (int k = 1; k <= 13; ++k) {
        tw.Run(1);
        EXPECT_NEAR(tw.world.sceneFade.Alpha(), std::max(0.0, 1.0 - k / 12.0), 1e-4) << "frame " << k;
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "newcomer.step"), 13) << "the scene steps under its cover";

    tw.world.RequestScene(2);
    tw.Run(1);
    // Paused at full cover, the worst moment. The fade must go on being counted down while the
    // game stands still.
    tw.world.Pause();
    tw.Run(12);
    EXPECT_EQ(tw.world.sceneFade.Alpha(), 0.0f) << "the pause card is not left half covered";
}

}  // namespace

namespace {

TEST_F(Engine, LeavingAParentEndsTheContactWithIt) {
    auto& planet = Add<Probe>("planet");
    planet.object().Add<eng::Collider>().radius = 1.0f;
    // Both are at the origin, so the child lies inside its parent's circle from the start and
    // enters it once.
    auto& rider = Add<Probe>("rider", &planet.object());
    rider.object().Add<eng::Collider>().radius = 0.2f;
    tw.Run(1);
    ASSERT_NE(std::find(journal.begin(), journal.end(), "planet.enter:rider"), journal.end());
    journal.clear();
    // The pair stays together for two frames and nothing is reported again.
    tw.Run(2);
    EXPECT_TRUE(journal.end() == std::find(journal.begin(), journal.end(), "planet.enter:rider"));
    // Re-parenting keeps the world position, so the two still overlap. The contact they had as
    // parent and child ends here and counts as a fresh one between separate objects.
    rider.object().SetParent(nullptr);  // still overlapping, no longer attached
    tw.Run(1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "planet.enter:rider"), journal.end());
}

// The world's set of drawn drawables follows every change of what is shown: after
// each step it holds exactly the drawables on objects active in the hierarchy.
TEST_F(Engine, TheDrawSetFollowsWhatIsShown) {
    auto& w = tw.world;
    // Works the answer out from scratch by walking all objects, as a yardstick for the set the
    // world keeps up to date piece by piece.
    auto expected = [&] {
        std::set<const eng::Component*> s;
        for (const auto& o : w.objects())
            if (o->activeInHierarchy())
                for (const auto& c : o->components())
                    if (eng::DrawSet::Drawable(*c)) s.insert(c.get());
        return s;
    };
    eng::Object& pond = w.CreateObject("Pond");
    pond.Add<eng::Sprite>();
    eng::Object& fish = w.CreateObject("Fish", &pond);
    fish.Add<eng::Sprite>();
    fish.Add<eng::Collider>();  // not a drawable
    eng::Object& tail = w.CreateObject("Tail", &fish);
    tail.Add<eng::Trail>();
    // A hidden branch two levels deep, whose last object is also switched off itself, so showing
    // it takes two changes.
    eng::Object& shelf = w.CreateObject("Shelf");
    shelf.SetActive(false);
    eng::Object& box = w.CreateObject("Box", &shelf);
    box.Add<eng::TextLabel>();
    eng::Object& hint = w.CreateObject("Hint", &box);
    hint.SetActive(false);
    hint.Add<eng::Particles>();

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps run in order on the same objects, each starting from what the last one left.
    // Showing Hint must add nothing while Shelf is hidden; showing Shelf then brings in Box and
    // Hint together. Moving Fish must carry Tail along both ways.
    const Step steps[] = {
        {"made", [] {}},
        {"hidden", [&] { fish.SetActive(false); }},
        {"drawable added while hidden", [&] { fish.Add<eng::Sprite>(); }},
        {"shown", [&] { fish.SetActive(true); }},
        {"a hidden parent's child shown", [&] { hint.SetActive(true); }},
        {"the hidden parent shown", [&] { shelf.SetActive(true); }},
        {"moved under a hidden parent", [&] {
             shelf.SetActive(false);
             fish.SetParent(&shelf);
         }},
        {"moved back out", [&] { fish.SetParent(&pond); }},
        {"made under a hidden parent", [&] { w.CreateObject("Late", &box).Add<eng::Sprite>(); }},
        {"removed", [&] {
             w.Remove(fish);
             // Removal waits for the end of a frame, so one has to run before the set is compared.
             tw.Run(1);
         }},
        {"all shown", [&] { shelf.SetActive(true); }},
    };
    for (const Step& step : steps) {
        step.change();
        const auto& members = w.drawSet().members();
        std::set<const eng::Component*> actual(members.begin(), members.end());
        EXPECT_EQ(actual, expected()) << step.what;
        // Copying into a std::set drops repeats, so equal sizes show that the world's own list had
        // none.
        EXPECT_EQ(actual.size(), members.size()) << step.what << ": a member is listed twice";
    }
}

// What a frame draws is sorted again only when the set or its layers change.
TEST_F(Engine, TheDrawSetVersionMovesOnlyWithWhatIsShown) {
    auto& w = tw.world;
    eng::Object& fish = w.CreateObject("Fish");
    fish.Add<eng::Sprite>();
    eng::Object& keeper = w.CreateObject("Keeper");  // nothing to draw
    uint64_t v = w.drawSet().version();
    fish.SetLocalPosition(Vec2{1, 1});
    fish.SetLocalRotation(40);
    // Hidden here and left hidden, which matters to the changes below.
    keeper.SetActive(false);
    tw.Run(2);
    EXPECT_EQ(w.drawSet().version(), v) << "moving, and hiding what draws nothing, sorts nothing again";
    // A new layer alters the sorting, and the move under the hidden Keeper takes Fish out of what
    // is shown. The Animator is added while Fish is hidden and must still move the version.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { fish.SetLayer(3); }, [&] { fish.SetParent(&keeper); }, [&] { fish.Add<eng::Animator>(); }}) {
        change();
        EXPECT_NE(w.drawSet().version(), v);
        // Taken again after each change, so each has to move the version by itself.
        v = w.drawSet().version();
    }
}

}  // namespace
