// Trigger contacts in a crowd: the contact step finds exactly the pairs whose
// shapes overlap, however many colliders there are and however they move about,
// and tells of those that enter in creation order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Registry.h"
#include "tests/support/TestWorld.h"

using eng::Vec2;
using testing_support::TestWorld;

namespace {

std::vector<std::string> enters;

// Writes each contact it hears of as "self>other".
class ContactJournal : public eng::Behaviour {
public:
    void OnTrigger(eng::Collider& other) override { enters.push_back(object().name + ">" + other.object().name); }
};

eng::Object& Journaled(eng::World& world, const std::string& name, Vec2 at) {
    eng::Object& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    o.Add<ContactJournal>();
    return o;
}

eng::Collider& Circle(eng::World& world, const std::string& name, Vec2 at, float radius) {
    auto& c = Journaled(world, name, at).Add<eng::Collider>();
    c.radius = radius;
    return c;
}

class Contacts : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) eng::Registry::Define<ContactJournal>("ContactJournal"), registered = true;
        enters.clear();
    }
    TestWorld tw;
};

std::string Name(int i) { return (i < 10 ? "c0" : "c") + std::to_string(i); }

// Seventy circles in a row, each overlapping its neighbours: more colliders than
// fit one word of the step's table of pairs.
TEST_F(Contacts, ACrowdEntersInCreationOrderAndStaysInWhileItJostles) {
    const int n = 70;
    std::vector<eng::Object*> row;
    for (int i = 0; i < n; ++i) row.push_back(&Circle(tw.world, Name(i), {0.9f * float(i), 0.0f}, 0.5f).object());
    tw.Run(1);
    std::vector<std::string> expected;
    for (int i = 0; i + 1 < n; ++i) {
        expected.push_back(Name(i) + ">" + Name(i + 1));
        expected.push_back(Name(i + 1) + ">" + Name(i));
    }
    EXPECT_EQ(enters, expected);

    // Bobbing up and down reorders them by height every frame; the pairs stay.
    enters.clear();
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < n; ++i)
            row[size_t(i)]->SetLocalPosition(Vec2{0.9f * float(i), 0.1f * std::sin(float(frame * 7 + i * 3))});
        tw.Run(1);
    }
    EXPECT_TRUE(enters.empty()) << enters.front();

    // One that leaves the row for a frame enters both neighbours again on its return.
    row[40]->SetLocalPosition(Vec2{36.0f, 5.0f});
    tw.Run(1);
    row[40]->SetLocalPosition(Vec2{36.0f, 0.0f});
    tw.Run(1);
    EXPECT_EQ(enters, (std::vector<std::string>{"c39>c40", "c40>c39", "c40>c41", "c41>c40"}));
}

// Pairs whose extents on x barely meet or barely miss, near the origin and far
// from it, and boxes squashed to no area (which the shape test finds containing
// points beyond their ends): the step agrees with the shape test every time.
TEST_F(Contacts, TheStepFindsWhatTheShapeTestFinds) {
    struct Case {
        const char* name;
        Vec2 circleAt;
        float radius;
        bool box;     // the other collider: a 2 x 0.6 box, or else a circle of radius 0.5
        Vec2 otherAt;
        float degrees;
        Vec2 scale;
    };
    const Case cases[] = {
        {"circles a hair apart", {1.0001f, 0.0f}, 0.5f, false, {0.0f, 0.0f}, 0, {1, 1}},
        {"circles a hair inside", {0.9999f, 0.0f}, 0.5f, false, {0.0f, 0.0f}, 0, {1, 1}},
        {"far out, a hair apart", {1001.001f, 0.0f}, 0.5f, false, {1000.0f, 0.0f}, 0, {1, 1}},
        {"far out, a hair inside", {1000.999f, 0.0f}, 0.5f, false, {1000.0f, 0.0f}, 0, {1, 1}},
        {"beside a box's end", {1.2001f, 0.3f}, 0.2f, true, {0.0f, 0.0f}, 0, {1, 1}},
        {"at a turned box's corner", {1.0f, 0.495f}, 0.1f, true, {0.0f, 0.0f}, 45, {1, 1}},
        {"off a turned box's corner", {1.03f, 0.495f}, 0.1f, true, {0.0f, 0.0f}, 45, {1, 1}},
        {"a box squashed to a point", {5.0f, 0.0f}, 0.1f, true, {0.0f, 0.0f}, 0, {0, 0}},
        {"a box squashed flat, in line far off", {5.0f, 0.0f}, 0.1f, true, {0.0f, 0.0f}, 0, {1, 0}},
        {"a box squashed flat, off its line", {5.0f, 0.05f}, 0.1f, true, {0.0f, 0.0f}, 0, {1, 0}},
    };
    for (const Case& c : cases) {
        enters.clear();
        TestWorld fresh;
        auto& circle = Circle(fresh.world, "circle", c.circleAt, c.radius);
        eng::Object& o = fresh.world.CreateObject("other");
        o.SetLocalPosition(c.otherAt);
        o.SetLocalRotation(c.degrees);
        o.SetLocalScale(c.scale);
        auto& other = o.Add<eng::Collider>();
        other.box = c.box;
        other.size = {2.0f, 0.6f};
        fresh.Run(1);
        EXPECT_EQ(!enters.empty(), circle.Overlaps(other)) << c.name;
    }
}

// A collider removed, and a new one made where it was before the next step: the
// new one enters, although the step finds the same number of colliders in the
// same places as before.
TEST_F(Contacts, AColliderThatTakesAnothersPlaceEnters) {
    Circle(tw.world, "a", {0.0f, 0.0f}, 1.0f);
    auto& b = Circle(tw.world, "b", {0.5f, 0.0f}, 1.0f);
    tw.Run(1);
    ASSERT_EQ(enters, (std::vector<std::string>{"a>b", "b>a"}));
    enters.clear();
    tw.world.Remove(b.object());
    tw.Run(1);
    Circle(tw.world, "c", {0.5f, 0.0f}, 1.0f);
    tw.Run(1);
    EXPECT_EQ(enters, (std::vector<std::string>{"a>c", "c>a"}));
}

// A collider that takes no contacts (a panel's backdrop) is under the point
// test like any other, but nothing ever enters it, even once it is switched on.
TEST_F(Contacts, ATapOnlyColliderIsHitButNeverEntered) {
    eng::Collider& backdrop = Circle(tw.world, "backdrop", {0.0f, 0.0f}, 2.0f);
    backdrop.contacts = false;
    Circle(tw.world, "swimmer", {0.5f, 0.0f}, 0.3f);
    tw.Run(2);
    backdrop.object().SetActive(false);
    tw.Run(1);
    backdrop.object().SetActive(true);
    tw.Run(1);
    EXPECT_TRUE(enters.empty());
    EXPECT_EQ(tw.world.PointTest({-1.5f, 0.0f}), &backdrop);
}

}  // namespace
