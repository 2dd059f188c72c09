// The ambient weather: the day-night cross-fade, the run's rain shower, the ripple
// pools and the single falling drop. Each test builds the few objects a behaviour
// needs, runs frames and checks what the player would see and hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/run/ManagerGame.h"
#include "game/shell/AudioFadeIn.h"
#include "game/shell/DayNight.h"
#include "game/shell/Rain.h"
#include "game/shell/RainDropInGame.h"
#include "game/shell/Raindrop.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Color;
using eng::Object;
using eng::Vec2;
using eng::Vec3;

class WeatherTest : public ::testing::Test {
protected:
    // gtest calls this once for each derived suite, and each TestWorld registers the types again,
    // so registration has to bear being repeated.
    static void SetUpTestSuite() {
        game::RegisterGameTypes();
    }

    eng::Sprite& SpriteObject(const std::string& name, Color color = {1, 1, 1, 1}, Object* parent = nullptr) {
        auto& s = tw.world.CreateObject(name, parent).Add<eng::Sprite>();
        s.color = color;
        return s;
    }
    // The ripples start hidden because the behaviours under test take a hidden entry as a free
    // one.
    std::vector<eng::ObjectLink> Pool(int n) {
        std::vector<eng::ObjectLink> pool;
        for (int i = 0; i < n; ++i) {
            Object& r = tw.world.CreateObject("Ripple" + std::to_string(i));
            r.SetActive(false);
            pool.emplace_back(&r);
        }
        return pool;
    }
    // Runs frames until the condition holds; false when it did not within the limit.
    template <class F>
    bool RunUntil(F done, double limitSeconds) {
        while (!done()) {
            // The limit is a point in world time, not a span: a test already at 4 s that wants to
            // wait 3 s more must pass 7. The condition is tried first, so one that already holds
            // returns true without running a frame.
            if (tw.world.time() > limitSeconds) return false;
            tw.Run(1);
        }
        return true;
    }

    testing_support::TestWorld tw;
};

// ---------------------------------------------------------------- DayNight

class WeatherDayNight : public WeatherTest {
protected:
    // The day flag is left at its default, which the first test below relies on being true.
    void SetUp() override {
        Object& host = tw.world.CreateObject("DayNight");
        dn = &host.Add<game::DayNight>();
        dn->bg1 = &SpriteObject("Bg1");
        // Half transparent, so the day fade has to raise its alpha and not merely keep it.
        dn->bg2 = &SpriteObject("Bg2", {1, 1, 1, 0.5f});
        // A picture on the behaviour's own object fades but never hides its host.
        dn->light1 = &host.Add<eng::Sprite>();
        dn->light2 = &SpriteObject("Light2");
        dn->nightBg1 = &SpriteObject("NightBg1");
        dn->nightBg2 = &SpriteObject("NightBg2");
        dn->roseRed = {1.0f, 0.4f, 0.5f, 1.0f};
        dn->darkColor = {0.2f, 0.3f, 0.5f, 0.7f};
    }
    game::DayNight* dn = nullptr;
};

TEST_F(WeatherDayNight, DayLookLeavesOnlyTheSecondBackgroundAndHidesTheRest) {
    // Each step closes 0.2 times the frame time of the remaining gap, as the next test works out.
    // After 25 s about e^-5, or 0.7 percent, of a gap is left, which fits the tolerances below.
    tw.RunSeconds(25.0);
    EXPECT_TRUE(dn->day);
    EXPECT_NEAR(dn->bg2->color.a, 1.0f, 0.02f);
    EXPECT_GE(dn->bg2->color.r, 1.0f);  // "white" passes full intensity
    EXPECT_TRUE(dn->bg2->object().activeSelf());
    for (eng::Sprite* s : {dn->bg1.get(), dn->light2.get(), dn->nightBg1.get(), dn->nightBg2.get()}) {
        EXPECT_LT(s->color.a, 0.02f) << s->object().name;
        EXPECT_FALSE(s->object().activeSelf()) << s->object().name;
    }
    EXPECT_LT(dn->light1->color.a, 0.02f);
    // An inactive host would no longer be stepped, and the cross-fade would stop with it.
    EXPECT_TRUE(dn->light1->object().activeSelf());
    EXPECT_NEAR(dn->light2->color.g, 0.4f, 0.01f);  // light2 takes roseRed
}

// Day and night both set: each frame the day step comes first, then the night step,
// and a picture hidden by the day fade is shown again once night lifts its alpha.
TEST_F(WeatherDayNight, NightStepsAfterDayAndShowsHiddenPicturesAgain) {
    // Day runs alone first, so the night picture is hidden and its alpha is close to 0 when night
    // joins in.
    tw.RunSeconds(25.0);
    ASSERT_FALSE(dn->nightBg1->object().activeSelf());
    dn->night = true;
    tw.world.fixedStep = false;  // a long frame makes the order visible in one step
    const float f = 0.2f * 0.1f;
    Color before = dn->nightBg1->color;
    // With f = 0.02 and an alpha of 0, day then night gives 0 and then 0.02, while night then day
    // gives 0.02 and then 0.0196. The gap is f squared, 0.0004, whatever the starting alpha. At
    // the fixed 1/60 s it would be only about 0.000011. The colour targets are 255, but only the
    // alphas are compared.
    Color dayThenNight = eng::Lerp(eng::Lerp(before, Color{255, 255, 255, 0}, f), Color{255, 255, 255, 1}, f);
    Color nightThenDay = eng::Lerp(eng::Lerp(before, Color{255, 255, 255, 1}, f), Color{255, 255, 255, 0}, f);
    ASSERT_GT(dayThenNight.a - nightThenDay.a, 1e-5f);
    tw.world.Frame(eng::InputState{}, 0.1);
    EXPECT_NEAR(dn->nightBg1->color.a, dayThenNight.a, 1e-6f);

    // A day and night pair keeps 0.98 * 0.98 = 0.9604 of the distance to its resting point, so 200
    // frames leave almost none. That point is 0.02 / 0.0396 = 0.505, just over half because night
    // steps last.
    for (int i = 0; i < 200; ++i) tw.world.Frame(eng::InputState{}, 0.1);
    // Day pulls to 0 and night to 1 with equal weight: the alpha settles near one half.
    EXPECT_NEAR(dn->nightBg1->color.a, 0.5f, 0.02f);
    EXPECT_TRUE(dn->nightBg1->object().activeSelf());
}

// ---------------------------------------------------------------- the run's shower

class WeatherShower : public WeatherTest {
protected:
    void SetUp() override {
        man = &tw.world.CreateObject("Camera").Add<game::ManagerGame>();
        man->enabled = false;  // only its changePlace flag is read
        Object& rain = tw.world.CreateObject("Rain");
        // Kept inactive while its links are filled in and switched on last, so the behaviour does
        // not start with empty ones.
        rain.SetActive(false);
        sound = &tw.world.CreateObject("Drops", &rain).Add<eng::AudioSource>();
        sound->clip = "rain";
        sound->loop = true;
        sound->volume = 0.0f;
        shower = &rain.Add<game::AudioFadeIn>();
        shower->au = sound;
        shower->bg1 = &SpriteObject("BgDay");
        shower->bg2 = &SpriteObject("BgDusk");
        shower->darkColor1 = {0.66f, 0.76f, 0.78f, 1.0f};
        shower->darkColor2 = {0.56f, 0.65f, 0.70f, 1.0f};
        shower->man = man;
        rain.SetActive(true);
    }
    game::ManagerGame* man = nullptr;
    eng::AudioSource* sound = nullptr;
    game::AudioFadeIn* shower = nullptr;
};

TEST_F(WeatherShower, FadeInStartsTheSoundAndPausesWhileThePlaceChanges) {
    tw.RunSeconds(0.5);
    EXPECT_TRUE(sound->isPlaying());
    // The volume climbs by about 0.5 a second from the 0 set above, so half a second brings it to
    // 0.25.
    EXPECT_NEAR(sound->volume, 0.25f, 0.01f);
    EXPECT_LT(shower->bg1->color.r, 1.0f);

    man->changePlace = true;
    // Compared exactly further down: the fade must stand still while the place changes, not just
    // slow down.
    float volume = sound->volume;
    Color bg1 = shower->bg1->color, bg2 = shower->bg2->color;
    tw.RunSeconds(2.0);
    EXPECT_EQ(sound->volume, volume);
    EXPECT_EQ(shower->bg1->color, bg1);
    EXPECT_EQ(shower->bg2->color, bg2);
    EXPECT_FALSE(shower->fadedIn);

    man->changePlace = false;
    // From 0.25 to 0.95 takes about 1.4 s more, so the fade is done near 3.9 s of world time,
    // inside the limit of 6.
    ASSERT_TRUE(RunUntil([&] { return shower->fadedIn; }, 6.0));
    EXPECT_GE(sound->volume, 0.95f);
    // The fade stops on the first step at or past 0.95. One step adds 0.5 / 60, about 0.0083, so
    // the volume cannot reach 0.96.
    EXPECT_LT(sound->volume, 0.96f);
    EXPECT_NEAR(shower->bg1->color.g, shower->darkColor1.g, 0.1f);
    EXPECT_NEAR(shower->bg2->color.b, shower->darkColor2.b, 0.1f);
}

TEST_F(WeatherShower, EndsAfterTenToFiftyNineSecondsSilentAndHidden) {
    ASSERT_TRUE(RunUntil([&] { return shower->fadeOut; }, 60.0));
    double ending = tw.world.time();
    EXPECT_GE(ending, 10.0);
    EXPECT_LE(ending, 59.0 + 3.0 / 60.0);  // resumes on the first frame past the wait
    EXPECT_TRUE(shower->fadedIn);

    // The fade-out gets three seconds, counted from the moment it began.
    ASSERT_TRUE(RunUntil([&] { return !shower->object().activeSelf(); }, ending + 3.0));
    EXPECT_FALSE(shower->fadeOut);
    EXPECT_EQ(sound->volume, 0.0f);
    for (eng::Sprite* bg : {shower->bg1.get(), shower->bg2.get()}) {
        EXPECT_NEAR(bg->color.r, 1.0f, 0.01f);
        EXPECT_NEAR(bg->color.b, 1.0f, 0.01f);
        // Exact, since the dark colours have an alpha of 1 too and no blend with white can move
        // it.
        EXPECT_EQ(bg->color.a, 1.0f);
    }
}

// ---------------------------------------------------------------- ripple pools

class WeatherRipples : public WeatherTest {};

TEST_F(WeatherRipples, TapShowsTheFirstHiddenRippleThereForOnePointOneSeconds) {
    // The camera stands off the origin, so the ripple lands on the tapped point only if the screen
    // position is mapped back through it.
    tw.world.CreateObject("Cam").Add<eng::Camera>().object().SetPosition(Vec3{1.0f, 2.0f, -10.0f});
    auto& drops = tw.world.CreateObject("Raindrop").Add<game::Raindrop>();
    drops.rainDrop = Pool(1);
    Object& ripple = *drops.rainDrop[0];

    tw.TapAt({1.5f, 4.0f});
    double shown = tw.world.time();
    ASSERT_TRUE(ripple.activeSelf());
    EXPECT_NEAR(ripple.position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(ripple.position().y, 4.0f, 1e-4f);
    EXPECT_EQ(ripple.position().z, 0.0f);
    // The size may differ from tap to tap, so only its range is checked, and that it is the same
    // in x and y.
    EXPECT_GE(ripple.localScale().x, 0.1f);
    EXPECT_LE(ripple.localScale().x, 1.0f);
    EXPECT_EQ(ripple.localScale().y, ripple.localScale().x);

    ASSERT_TRUE(RunUntil([&] { return !ripple.activeSelf(); }, 3.0));
    // Hiding can happen only on a frame, hence one frame of tolerance; the 1e-9 absorbs rounding
    // in the summed time.
    EXPECT_NEAR(tw.world.time() - shown, 1.1, 1.0 / 60.0 + 1e-9);
}

TEST_F(WeatherRipples, FullPoolIgnoresATap) {
    auto& drops = tw.world.CreateObject("Raindrop").Add<game::Raindrop>();
    drops.rainDrop = Pool(3);
    // Each ripple gets its own place and keeps its scale of 1, so one taken by the tap would show
    // as moved or resized.
    for (int i = 0; i < 3; ++i) {
        drops.rainDrop[i]->SetActive(true);
        drops.rainDrop[i]->SetPosition(Vec3{float(i), 0.0f, 0.0f});
    }
    tw.Run(1);
    tw.TapAt({-1.0f, -1.0f});
    // Longer than the 1.1 s a tapped ripple stays up, so a hide timer started on one of these
    // would have fired.
    tw.RunSeconds(2.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(drops.rainDrop[i]->activeSelf());
        EXPECT_EQ(drops.rainDrop[i]->position(), (Vec3{float(i), 0.0f, 0.0f}));
        EXPECT_EQ(drops.rainDrop[i]->localScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    }
}

// The shower's ripples land around wherever the camera is, and stop with the shower.
TEST_F(WeatherRipples, ShowerRipplesFollowTheCameraUntilTheShowerHides) {
    Object& cam = tw.world.CreateObject("Camera");
    // Far from the origin, so ripples scattered around the origin would miss the ranges below.
    cam.SetPosition(Vec3{10.0f, 50.0f, -10.0f});
    Object& rain = tw.world.CreateObject("Rain");
    auto& drops = rain.Add<game::RainDropInGame>();
    drops.cam = &cam;
    drops.rainDrop = Pool(8);

    int shows = 0;
    std::vector<bool> was(8, false);
    // Counts changes from hidden to shown against the state of the last call, and checks the place
    // at that moment. It must run after each single frame, or a ripple that hides and shows again
    // in between is missed.
    auto watch = [&] {
        for (int i = 0; i < 8; ++i) {
            Object& r = *drops.rainDrop[i];
            if (r.activeSelf() && !was[i]) {
                ++shows;
                Vec3 p = r.position();
                EXPECT_GE(p.x, 10.0f - 2.21f);
                EXPECT_LE(p.x, 10.0f + 2.2f);
                EXPECT_GE(p.y, 50.0f - 4.5f);
                EXPECT_LE(p.y, 50.0f + 4.5f);
                EXPECT_EQ(p.z, 0.0f);
            }
            was[i] = r.activeSelf();
        }
    };
    for (int f = 0; f < 600; ++f) {
        tw.Run(1);
        watch();
    }
    // The pool holds only 8, so ten shows also prove that ripples are hidden and used again.
    EXPECT_GE(shows, 10);  // one every 0.05 to 1 s over ten seconds

    rain.SetActive(false);
    // Ripples may still vanish after this, but only a new one appearing adds to the count. The 300
    // frames are five seconds, well past the longest gap of one second.
    int before = shows;
    for (int f = 0; f < 300; ++f) {
        tw.Run(1);
        watch();
    }
    EXPECT_EQ(shows, before);
}

// ---------------------------------------------------------------- a falling drop

class WeatherRain : public WeatherTest {
protected:
    game::Rain& MakeRain(int32_t speed) {
        Object& host = tw.world.CreateObject("RainHost");
        // Off the origin, so a mix-up of local and world positions shows. The splash height of -3
        // below is local, which makes it -1 in the world.
        host.SetPosition(Vec2{1.0f, 2.0f});
        auto& rain = host.Add<game::Rain>();
        rain.speed = speed;
        rain.dropIntervals = -3;
        rain.myRain = &SpriteObject("Drop", {1, 1, 1, 1}, &host);
        Object& wave = tw.world.CreateObject("Wave");
        wave.SetActive(false);
        rain.wave = &wave;
        return rain;
    }
};

TEST_F(WeatherRain, SpeedZeroNeverFallsNorSplashes) {
    auto& rain = MakeRain(0);
    // Checked on each of the 600 frames, because a short splash could come and go before a check
    // at the end.
    for (int f = 0; f < 600; ++f) {
        tw.Run(1);
        ASSERT_EQ(rain.myRain->object().localPosition().y, 0.0f);
        ASSERT_FALSE(rain.wave->activeSelf());
    }
    EXPECT_TRUE(rain.isActive);
    EXPECT_TRUE(rain.myRain->enabled);
}

TEST_F(WeatherRain, DropSplashesAtItsHeightThenPausesAndStartsAgain) {
    auto& rain = MakeRain(6);
    Object& drop = rain.myRain->object();
    tw.Run(1);
    EXPECT_FALSE(rain.myRain->enabled);  // the first pause: picture off, no splash
    ASSERT_TRUE(RunUntil([&] { return rain.isActive; }, 3.0));
    EXPECT_TRUE(rain.myRain->enabled);
    EXPECT_EQ(drop.localPosition().y, 0.0f);
    // The drop's column for this fall, kept because the splash must appear in the same one: world
    // x is the host's 1 plus this.
    float x = drop.localPosition().x;
    EXPECT_GE(x, -4.0f);
    EXPECT_LE(x, 4.0f);

    ASSERT_TRUE(RunUntil([&] { return rain.wave->activeSelf(); }, 6.0));
    // The splash sits where the drop crossed its height: host y 2, local y just below -3.
    EXPECT_NEAR(rain.wave->position().x, 1.0f + x, 1e-4f);
    EXPECT_LT(rain.wave->position().y, -1.0f);
    // At speed 6 a frame of 1/60 s moves the drop by 0.1, so it overshoots the height by no more
    // than that; the other 0.01 is for rounding.
    EXPECT_GT(rain.wave->position().y, -1.0f - 0.11f);
    // The splash puts the drop into the same state as the first pause: inactive, with its picture
    // off.
    EXPECT_FALSE(rain.isActive);
    EXPECT_FALSE(rain.myRain->enabled);

    // The wave hides in the same frame in which the drop is back at the top and active, so the
    // checks follow without another frame.
    ASSERT_TRUE(RunUntil([&] { return !rain.wave->activeSelf(); }, tw.world.time() + 3.0));
    EXPECT_TRUE(rain.isActive);
    EXPECT_EQ(drop.localPosition().y, 0.0f);
}

}  // namespace
