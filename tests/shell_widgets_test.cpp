// The pond's small widgets: the play buttons, the drifting title, the touch
// marker, the tall-screen fitting and the opening camera move. Each test builds
// the few objects a widget needs, runs frames and checks what the player sees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/CamLerp.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/shell/BriefEnable.h"
#include "game/shell/PlayButton.h"
#include "game/shell/ScreenResizer.h"
#include "game/shell/TitleDown.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec3;

class ShellWidgets : public ::testing::Test {
protected:
    // A tappable object with a collider at the origin.
    Object& Button(const char* name) {
        Object& o = tw.world.CreateObject(name);
        o.Add<eng::Collider>().radius = 0.5f;
        return o;
    }
    Object& CameraObject(Vec3 at) {
        Object& o = tw.world.CreateObject("Camera");
        o.tag = "MainCamera";
        o.Add<eng::Camera>();
        o.SetPosition(at);
        return o;
    }
    testing_support::TestWorld tw;
};

TEST_F(ShellWidgets, PlayButtonStoresPlacesUpTo98AndLoadsTheRun04SecondsLater) {
    struct Case {
        int placeIndex;
        int saved;  // "PlaceIndex" after the tap; 7 was there before
    };
    for (Case c : {Case{2, 2}, Case{98, 98}, Case{99, 7}}) {
        SCOPED_TRACE(c.placeIndex);
        testing_support::TestWorld w;
        w.store.SetInt("PlaceIndex", 7);
        Object& cam = w.world.CreateObject("Camera");
        cam.Add<eng::Camera>();
        Object& shown = w.world.CreateObject("Shown");
        shown.SetActive(false);
        Object& b = w.world.CreateObject("Play");
        b.Add<eng::Collider>();
        auto& play = b.Add<game::PlayButton>();
        play.placeIndex = c.placeIndex;
        play.toSetActive = &shown;
        w.Run(1);
        w.TapAt({0.0f, 0.0f});
        EXPECT_EQ(w.store.GetInt("PlaceIndex"), c.saved);
        EXPECT_TRUE(shown.activeSelf());
        w.Run(22);  // 0.383 s after the tap
        EXPECT_NE(w.world.sceneNumber(), 2);
        w.Run(2);
        EXPECT_EQ(w.world.sceneNumber(), 2);
    }
}

TEST_F(ShellWidgets, TitleDriftsAlongItsOwnUpAxisAtOneTenthUnitPerSecond) {
    Object& title = tw.world.CreateObject("Title");
    title.SetLocalRotation(90.0f);  // up points to -x
    tw.world.CreateObject("Host").Add<game::TitleDown>();
    title.Add<game::TitleDown>();
    tw.RunSeconds(2.0);
    EXPECT_NEAR(title.position().x, -0.2f, 1e-3f);
    EXPECT_NEAR(title.position().y, 0.0f, 1e-4f);
}

TEST_F(ShellWidgets, TouchMarkerHidesAtTheEndOfTheFirstOfTwoRequests) {
    Object& marker = tw.world.CreateObject("TouchHitBox");
    auto& brief = marker.Add<game::BriefEnable>();
    brief.briefEnable = true;
    tw.Run(1);
    EXPECT_FALSE(brief.briefEnable);
    tw.RunSeconds(0.15);
    brief.briefEnable = true;  // a second touch while the first wait runs
    tw.RunSeconds(0.1);
    EXPECT_TRUE(marker.activeSelf());
    tw.RunSeconds(0.07);
    EXPECT_FALSE(marker.activeSelf());
}

class ScreenFitting : public ShellWidgets {
protected:
    struct Scene {
        Object* cam;
        Object* left;
        Object* right;
        game::CamLerp* lerp;
    };
    Scene Build(Vec2 screen, bool shiftDown) {
        tw.world.screenSize = screen;
        Object& cam = CameraObject({0.0f, 1.0f, -10.0f});
        Object& left = tw.world.CreateObject("LimitLeft", &cam);
        Object& right = tw.world.CreateObject("LimitRight", &cam);
        left.SetLocalPosition(Vec3{-3.0f, 0.0f, 10.0f});
        right.SetLocalPosition(Vec3{3.0f, 0.0f, 10.0f});
        auto& lerp = cam.Add<game::CamLerp>();
        lerp.enabled = false;
        lerp.toPos = {0.0f, 1.0f, -10.0f};
        auto& fit = cam.Add<game::ScreenResizer>();
        fit.cam = cam.Get<eng::Camera>();
        fit.shiftDown = shiftDown;
        fit.leftLimit = &left;
        fit.rightLimit = &right;
        fit.camLerp = &lerp;
        tw.Run(1);
        return {&cam, &left, &right, &lerp};
    }
};

TEST_F(ScreenFitting, OrdinaryScreensKeepTheSceneAsBuilt) {
    // 1080 x 1920 is 0.5625; exactly 0.51 still counts as ordinary.
    for (Vec2 screen : {Vec2{1080.0f, 1920.0f}, Vec2{510.0f, 1000.0f}}) {
        SCOPED_TRACE(screen.y);
        Scene s = Build(screen, true);
        EXPECT_FLOAT_EQ(s.cam->Get<eng::Camera>()->orthographicSize, 5.0f);
        EXPECT_FLOAT_EQ(s.cam->position().y, 1.0f);
        EXPECT_FLOAT_EQ(s.lerp->toPos.y, 1.0f);
        EXPECT_FLOAT_EQ(s.left->localPosition().x, -3.0f);
        EXPECT_FLOAT_EQ(s.right->localPosition().x, 3.0f);
        tw.world.Remove(*s.cam);
        tw.Run(1);
    }
}

TEST_F(ScreenFitting, TallScreenWidensLowersAndMovesLimitsAndTheMoveTarget) {
    Scene s = Build({1080.0f, 2340.0f}, true);
    EXPECT_FLOAT_EQ(s.cam->Get<eng::Camera>()->orthographicSize, 5.4f);
    EXPECT_NEAR(s.cam->position().y, 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(s.cam->position().z, -10.0f);
    EXPECT_NEAR(s.lerp->toPos.y, 0.6f, 1e-5f);  // 0.4 below the scene's view
    EXPECT_EQ(s.left->localPosition(), (Vec3{-3.53f, 0.58f, 9.76f}));
    EXPECT_EQ(s.right->localPosition(), (Vec3{3.49f, 0.58f, 9.76f}));
    EXPECT_TRUE(tw.world.log().Contains("screen aspect 0.4615"));
}

TEST_F(ScreenFitting, TallScreenWithoutShiftKeepsTheCameraAndLowersOnlyTheTarget) {
    Scene s = Build({1080.0f, 2340.0f}, false);
    EXPECT_FLOAT_EQ(s.cam->position().y, 1.0f);
    EXPECT_NEAR(s.lerp->toPos.y, 0.8f, 1e-5f);
}

class OpeningMove : public ShellWidgets {
protected:
    // The pond's camera at the splash view with its move enabled, as the pond
    // controller leaves it, and a pond of `tadpoles`.
    void Build(int tadpoles) {
        cam = &CameraObject({0.0f, -7.47f, -10.0f});
        Object& titleObj = tw.world.CreateObject("Title");
        title = &titleObj.Add<game::TitleDown>();
        title->enabled = false;
        Object& pond = tw.world.CreateObject("Pond");
        man = &pond.Add<game::PondManager>();
        man->enabled = false;  // only its count is read
        man->numOfTadpoles = tadpoles;
        swipe = &cam->Add<game::SwipeManager>();
        swipe->enabled = false;
        lerp = &cam->Add<game::CamLerp>();
        lerp->toPos = {0.0f, 0.0f, -10.0f};
        lerp->down = title;
        lerp->swipeMan = swipe;
        lerp->man = man;
    }
    // Seconds until the move has removed itself.
    double RunToEnd() {
        double start = tw.world.time();
        while (cam->Get<game::CamLerp>() != nullptr && tw.world.time() - start < 20.0) tw.Run(1);
        return tw.world.time() - start;
    }
    Object* cam = nullptr;
    game::TitleDown* title = nullptr;
    game::PondManager* man = nullptr;
    game::SwipeManager* swipe = nullptr;
    game::CamLerp* lerp = nullptr;
};

TEST_F(OpeningMove, HoldsThreeSecondsThenClimbsAtOneUnitPerSecond) {
    Build(1);
    tw.RunSeconds(2.9);
    EXPECT_NEAR(cam->position().y, -7.47f, 1e-5f);
    EXPECT_FALSE(title->enabled);
    tw.RunSeconds(0.2);
    EXPECT_TRUE(title->enabled);
    double climb = RunToEnd();
    // 7.47 units at 1 per second, ending within 0.03 of the pond view.
    EXPECT_NEAR(climb, 7.44 - 0.1, 0.05);
    EXPECT_EQ(cam->position(), (Vec3{0.0f, 0.0f, -10.0f}));
    EXPECT_FALSE(title->object().activeSelf());
    EXPECT_FALSE(swipe->enabled);
}

// A tap in the hold or in the climb ends the move on its frame, as its own end
// would: the pond view, the title gone, the pan for a crowded pond.
TEST_F(OpeningMove, ATapSkipsToTheEndOfTheMove) {
    for (double tapAt : {1.0, 4.5}) {
        SCOPED_TRACE(tapAt);
        Build(18);
        tw.RunSeconds(tapAt);
        tw.TapAt({3.0f, 3.0f});
        EXPECT_EQ(cam->Get<game::CamLerp>(), nullptr);
        EXPECT_EQ(cam->position(), (Vec3{0.0f, 0.0f, -10.0f}));
        EXPECT_FALSE(title->object().activeSelf());
        EXPECT_TRUE(swipe->enabled);
        tw.world.Remove(*cam);
        tw.world.Remove(title->object());
        tw.Run(1);
    }
}

TEST_F(OpeningMove, MoreThanSeventeenTadpolesLetThePlayerPan) {
    for (int tadpoles : {17, 18}) {
        SCOPED_TRACE(tadpoles);
        Build(tadpoles);
        RunToEnd();
        EXPECT_EQ(swipe->enabled, tadpoles > 17);
        tw.world.Remove(*cam);
        tw.Run(1);
    }
}

TEST_F(OpeningMove, EndsAtOnceWhenThePondViewIsAtTheSplashHeight) {
    Build(1);
    lerp->toPos = {1.0f, -7.46f, -10.0f};
    tw.Run(2);
    EXPECT_EQ(cam->Get<game::CamLerp>(), nullptr);
    // The end puts the camera on the heading of the moment, the splash view.
    EXPECT_EQ(cam->position(), (Vec3{0.0f, -7.47f, -10.0f}));
}

}  // namespace
