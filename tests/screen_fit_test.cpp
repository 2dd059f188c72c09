// Fitting the designed 9:16 view to screens of every shape: what the camera
// shows, the anchors that keep the HUD at the screen's edges, and the real
// scenes' furniture on tall phones, tablets and a landscape window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/ViewArea.h"
#include "tests/support/PondDriver.h"
#include "tests/support/TestWorld.h"

using eng::Vec2;
using eng::Vec3;
using testing_support::TestWorld;

namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
};
// From the tallest phones to tablets, and a landscape view.
const Screen kScreens[] = {{"9:21", {900, 2100}},   {"9:19.5", {1080, 2340}}, {"9:16", {540, 960}},
                           {"3:4", {768, 1024}},    {"16:9", {1280, 720}}};

bool Contains(const eng::ViewArea& a, Vec2 lo, Vec2 hi) {
    const float e = 1e-4f;
    return a.lo().x <= lo.x + e && a.lo().y <= lo.y + e && a.hi().x >= hi.x - e && a.hi().y >= hi.y - e;
}

TEST(ScreenFit, EveryScreenShowsTheWholeDesignedViewAndFillsItsShape) {
    TestWorld tw;
    eng::Object& cam = tw.world.CreateObject("Camera");
    cam.SetPosition(Vec3{1.0f, -2.0f, -10.0f});
    cam.Add<eng::Camera>().orthographicSize = 5.0f;
    for (const Screen& s : kScreens) {
        tw.world.screenSize = s.pixels;
        eng::ViewArea area = tw.world.visibleArea();
        EXPECT_TRUE(Contains(area, {1.0f - 2.8125f, -7.0f}, {1.0f + 2.8125f, 3.0f})) << s.name;
        EXPECT_NEAR(area.half.x / area.half.y, s.pixels.x / s.pixels.y, 1e-4f) << s.name << ": no bands inside the view";
        // Tight: one axis is exactly the designed one, so nothing is shrunk needlessly.
        EXPECT_TRUE(std::abs(area.half.x - 2.8125f) < 1e-4f || std::abs(area.half.y - 5.0f) < 1e-4f) << s.name;
        // The screen's corners are the area's corners, both ways.
        Vec2 topLeft = tw.world.ScreenToWorld({0.0f, 0.0f});
        EXPECT_NEAR(topLeft.x, area.lo().x, 1e-3f) << s.name;
        EXPECT_NEAR(topLeft.y, area.hi().y, 1e-3f) << s.name;
        Vec2 corner = tw.world.WorldToScreen(area.hi());
        EXPECT_NEAR(corner.x, s.pixels.x, 1e-2f) << s.name;
        EXPECT_NEAR(corner.y, 0.0f, 1e-2f) << s.name;
    }
}

struct Anchored {
    TestWorld tw;
    eng::Object& cam = tw.world.CreateObject("Camera");
    eng::Object& coin = tw.world.CreateObject("Coin", &cam);     // top-left counter on the camera
    eng::Object& play = tw.world.CreateObject("Play");           // bottom button in the world, riding a pan
    eng::Object& back = tw.world.CreateObject("Back", &cam);     // background
    Anchored() {
        cam.Add<eng::Camera>();
        coin.SetLocalPosition(Vec2{-2.35f, 4.45f});
        coin.Add<eng::Anchor>().edge = {-1.0f, 1.0f};
        play.SetLocalPosition(Vec2{0.0f, -4.05f});
        auto& a = play.Add<eng::Anchor>();
        a.edge = {0.0f, -1.0f};
        a.follow = {1.0f, 0.0f};
        back.SetLocalScale(Vec2{1.15f, 1.3f});
        back.Add<eng::Anchor>().cover = true;
    }
};

TEST(ScreenFit, AnchorsKeepTheirEdgeDistanceAndComeBackOnADesignedScreen) {
    Anchored a;
    a.tw.world.screenSize = {1080, 2340};
    a.tw.Run(1);
    float extra = 2.8125f * 2340.0f / 1080.0f - 5.0f;  // more half height on a 9:19.5 phone
    EXPECT_NEAR(a.coin.localPosition().x, -2.35f, 1e-4f);
    EXPECT_NEAR(a.coin.localPosition().y, 4.45f + extra, 1e-4f);
    EXPECT_NEAR(a.play.localPosition().y, -4.05f - extra, 1e-4f);
    EXPECT_NEAR(a.back.localScale().y, 1.3f * (5.0f + extra) / 5.0f, 1e-4f) << "the background covers the taller view";
    EXPECT_NEAR(a.back.localScale().x / a.back.localScale().y, 1.15f / 1.3f, 1e-5f) << "and keeps its shape";

    a.tw.world.screenSize = {1280, 720};
    a.tw.Run(1);
    float wider = 5.0f * 1280.0f / 720.0f - 2.8125f;
    EXPECT_NEAR(a.coin.localPosition().x, -2.35f - wider, 1e-4f);
    EXPECT_NEAR(a.coin.localPosition().y, 4.45f, 1e-4f);

    a.tw.world.screenSize = {540, 960};
    a.tw.Run(1);
    EXPECT_NEAR(a.coin.localPosition().x, -2.35f, 1e-4f);
    EXPECT_NEAR(a.coin.localPosition().y, 4.45f, 1e-4f);
    EXPECT_NEAR(a.back.localScale().y, 1.3f, 1e-5f);
}

TEST(ScreenFit, AnAnchorFollowsTheCameraOnlyAlongTheAxesItIsToldTo) {
    Anchored a;
    a.tw.Run(1);
    a.cam.SetPosition(Vec3{3.0f, -7.47f, -10.0f});  // a pan to the side and a camera move down
    a.tw.Run(1);
    EXPECT_NEAR(a.play.position().x, 3.0f, 1e-4f) << "rides the pan";
    EXPECT_NEAR(a.play.position().y, -4.05f, 1e-4f) << "the move down scrolls past it";
    // The game may move an anchored object itself; the anchor adds only its own change.
    a.play.SetLocalPosition(Vec2{a.play.localPosition().x, -3.0f});
    a.cam.SetPosition(Vec3{1.0f, 0.0f, -10.0f});
    a.tw.Run(1);
    EXPECT_NEAR(a.play.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(a.play.position().y, -3.0f, 1e-4f);
}

// The world bounds of every collider and sprite-carrying object below `root`, as points.
void CollectPoints(const eng::Object& o, std::vector<std::pair<std::string, Vec2>>& out) {
    if (!o.activeSelf()) return;
    if (auto* c = o.Get<eng::Collider>()) {
        auto shape = c->Shape();
        if (c->box) {
            for (Vec2 p : shape.corners) out.push_back({o.Path(), p});
        } else {
            for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
                out.push_back({o.Path(), shape.centre + d * shape.radius});
        }
    } else if (o.Get<eng::TextLabel>() != nullptr || o.Get<eng::Sprite>() != nullptr) {
        out.push_back({o.Path(), o.position().xy()});
    }
    for (const eng::Object* child : o.children()) CollectPoints(*child, out);
}

// Checks that these objects (with their children's colliders and pictures)
// lie inside what the camera shows.
void ExpectOnScreen(eng::World& world, const std::vector<std::string>& paths, const char* screen) {
    eng::ViewArea area = world.visibleArea();
    for (const std::string& path : paths) {
        eng::Object* o = world.FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        std::vector<std::pair<std::string, Vec2>> points;
        CollectPoints(*o, points);
        for (auto& [where, p] : points)
            EXPECT_TRUE(Contains(area, p, p)) << screen << ": " << where << " at " << p.x << ", " << p.y;
    }
}

TEST(ScreenFit, TheRunsHudStaysWholeOnEveryScreen) {
    for (const Screen& s : kScreens) {
        TestWorld tw;
        tw.world.screenSize = s.pixels;
        ASSERT_TRUE(tw.world.LoadScene(2));
        tw.Run(2);
        ExpectOnScreen(tw.world,
                       {"/Camera/Hud/Score", "/Camera/Hud/CoinIcon", "/Camera/Hud/CoinText", "/Camera/Hud/StarIcon",
                        "/Camera/Hud/StarText"},
                       s.name);
        // The reeds stay where play needs them, in sight at the sides.
        for (const char* reeds : {"/Camera/ReedsLeft", "/Camera/ReedsRight"}) {
            Vec2 at = tw.world.FindPath(reeds)->position().xy();
            EXPECT_NEAR(std::abs(at.x), 2.55f, 1e-4f) << s.name;
            EXPECT_TRUE(Contains(tw.world.visibleArea(), at, at)) << s.name << ": " << reeds;
        }
    }
}

// At home and with the pond panned as far as it goes (a pond of 18 or more
// tadpoles): the HUD, the feeding clock, the menu and the bottom buttons ride along.
TEST(ScreenFit, ThePondsFurnitureStaysOnScreenWhenPanned) {
    const std::vector<std::string> furniture = {"/Hud", "/Feed/Caption", "/Feed/Timer", "/TopRight/Menu/Button",
                                                "/CharacterButton", "/PlayButton", "/ChoosePlaceButton"};
    for (const Screen& s : kScreens) {
        testing_support::PondDriver pd;
        pd.tw.world.screenSize = s.pixels;
        pd.Load();
        pd.tw.Run(1);
        ExpectOnScreen(pd.tw.world, furniture, s.name);
        pd.Find("/Camera").SetPosition(Vec3{3.0f, 0.0f, -10.0f});
        pd.tw.Run(1);
        ExpectOnScreen(pd.tw.world, furniture, s.name);
    }
}

}  // namespace
