// The pond's panels: the prefabs' contract paths, the tadpole info panel, the
// shop and menu pages, the pan, the coin boxes and the gift keypad.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/pond/PondManager.h"
#include "game/run/ManagerGame.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/pond/panels/ClickOnTadpole.h"
#include "game/pond/panels/Follow.h"
#include "game/pond/panels/GiftCode.h"
#include "game/pond/panels/NumPad.h"
#include "game/pond/panels/PageManager.h"
#include "game/pond/panels/StoreDetails.h"
#include "game/pond/panels/StoreManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "tests/support/PanelWorld.h"
#include "tests/support/RunDriver.h"

namespace {

using eng::Object;
using testing_support::PanelWorld;

// World positions go through the parent's matrix, so compare them with a small tolerance.
::testing::AssertionResult Near(eng::Vec2 a, eng::Vec2 b) {
    if (std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// "Character07": a name with a two-digit number.
std::string Numbered(const char* prefix, int i) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%02d", prefix, i);
    return text;
}

TEST(PondPanelPrefabs, CarryTheLinkedPathsTagsAndData) {
    PanelWorld pw;
    for (int k = 0; k < 40; ++k) {
        Object& c = pw.Find(Numbered("/CharacterMenu/Strip/Character", k));
        EXPECT_EQ(c.tag, "Character");
        ASSERT_NE(c.Get<game::CharacterIndex>(), nullptr);
        EXPECT_EQ(c.Get<game::CharacterIndex>()->index, k);
        ASSERT_NE(c.Get<eng::Collider>(), nullptr);
        EXPECT_FALSE(c.Get<eng::Collider>()->enabled);
        EXPECT_NE(c.Find("Tail"), nullptr);
        EXPECT_NE(c.Get<eng::Sprite>(), nullptr);
    }
    int code = 1;
    for (int n = 1; n <= 8; ++n, code *= 10) {
        Object& buy = pw.Find("/Shop/Strip/Turtles/Buy" + std::to_string(n));
        EXPECT_EQ(buy.tag, "BuyTurtle");
        const auto* d = buy.Get<game::StoreDetails>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code, code);
        EXPECT_EQ(d->index, n - 1);
        EXPECT_FALSE(d->detailName.empty());
        EXPECT_NE(buy.Find("Price")->Get<eng::TextLabel>(), nullptr);
        EXPECT_FALSE(buy.Find("Owned")->activeSelf());
    }
    for (auto [path, tag] : {std::pair{"/Shop/Strip/TurtleUp", "TurtleUp"}, {"/Shop/Strip/TurtleDown", "TurtleDown"},
                             {"/Shop/Strip/Next", "Next"}, {"/Shop/Strip/Corals/Basic", "Basic"},
                             {"/Shop/Strip/Corals/Premium", "Premium"}, {"/Shop/Close", "CloseStore"},
                             {"/Shop/Confirmation/Yes", "Buy"}, {"/Shop/Confirmation/No", "NoBuy"},
                             {"/CharacterMenu/Back", "CharacterMenuBack"}, {"/CharacterMenu/PageOne", "PageOne"},
                             {"/CharacterMenu/PageTwo", "PageTwo"}})
        EXPECT_EQ(pw.Find(path).tag, tag) << path;
    EXPECT_NE(pw.Find("/Shop/Strip/Turtles").Get<game::StoreManager>(), nullptr);
    EXPECT_NE(pw.Find("/Shop/Confirmation/Question").Get<eng::TextLabel>(), nullptr);
    EXPECT_NE(pw.Find("/CharacterMenu").Get<game::PageManager>(), nullptr);
    EXPECT_FALSE(pw.Find("/Shop").activeSelf());
    EXPECT_FALSE(pw.Find("/CharacterMenu").activeSelf());
}

}  // namespace

// ---------------------------------------------------------------- info panel

struct InfoPanel {
    PanelWorld pw;
    game::ClickOnTadpole& panel = *pw.Find("/InfoPanel").Get<game::ClickOnTadpole>();
    Object& box = pw.Find("/InfoPanel/Box");
    eng::AudioSource& click = *pw.Find("/InfoPanel").Get<eng::AudioSource>();

    float BoxX() const { return box.localPosition().x; }
    // Lets the click finish and the panel settle.
    void Settle() { pw.tw.RunSeconds(2.0); }
    bool Lit(const Object& tadpole) const { return tadpole.child(0)->child(1)->activeSelf(); }
};

TEST(PondInfoPanel, SlidesOutWithTheTappedTadpoleAndSwitchesOrSlidesBack) {
    InfoPanel ip;
    Object& first = ip.pw.AddTadpole("Skyfin", {-1.0f, 1.0f}, 3, 2, 4);
    Object& second = ip.pw.AddTadpole("Fern Flick", {1.2f, -1.0f}, 7, 8, 8);
    ip.pw.TapObject(first);
    EXPECT_TRUE(ip.panel.infoOut);
    EXPECT_LT(ip.BoxX(), -6.8f);  // set off from the hidden place
    EXPECT_TRUE(ip.Lit(first));
    EXPECT_FLOAT_EQ(ip.click.pitch, 1.3f);
    EXPECT_TRUE(ip.click.isPlaying());
    ip.Settle();
    EXPECT_FALSE(ip.panel.infoOut);
    EXPECT_NEAR(ip.BoxX(), -2.8f, 0.05f);
    EXPECT_EQ(ip.pw.Find("/InfoPanel/Box/Name").Get<eng::TextLabel>()->text, "Skyfin");
    EXPECT_EQ(ip.pw.Find("/InfoPanel/Box/Level").Get<eng::TextLabel>()->text, "- Level 3 -");
    EXPECT_EQ(ip.pw.Find("/InfoPanel/Box/Head").Get<eng::Sprite>()->picture, "head_03");
    EXPECT_FLOAT_EQ(ip.pw.Find("/InfoPanel/Box/ExpBar").localScale().x, 0.19f);

    ip.pw.TapObject(second);  // jumps back to -6.5 and slides out again
    EXPECT_FALSE(ip.Lit(first));
    EXPECT_TRUE(ip.Lit(second));
    EXPECT_GT(ip.BoxX(), -6.5f);
    EXPECT_LT(ip.BoxX(), -6.0f);
    ip.Settle();
    EXPECT_EQ(ip.pw.Find("/InfoPanel/Box/Name").Get<eng::TextLabel>()->text, "Fern Flick");
    EXPECT_FLOAT_EQ(ip.pw.Find("/InfoPanel/Box/ExpBar").localScale().x, 0.38f);

    ip.pw.tw.TapAt({0.0f, 3.0f});  // open water
    EXPECT_FALSE(ip.Lit(second));
    EXPECT_TRUE(ip.panel.infoIn);
    EXPECT_FLOAT_EQ(ip.click.pitch, 1.1f);
    ip.Settle();
    EXPECT_FALSE(ip.panel.infoIn);
    EXPECT_NEAR(ip.BoxX(), -7.2f, 0.05f);
    EXPECT_TRUE(ip.box.activeSelf());  // parked, not hidden
}

TEST(PondInfoPanel, EmptyAndBrokenExperienceShowAnEmptyBar) {
    for (auto [exp, maxExp] : {std::pair{0, 3}, {5, 0}, {-4, -2}}) {
        InfoPanel ip;
        ip.pw.AddTadpole("Pip", {0.0f, 0.0f}, 1, exp, maxExp);
        ip.pw.tw.TapAt({0.0f, 0.0f});
        EXPECT_EQ(ip.pw.Find("/InfoPanel/Box/ExpBar").localScale().x, 0.0f) << exp << "/" << maxExp;
    }
}

TEST(PondInfoPanel, RefusesTapsWhileTheFrogTalksOrTadpoleTapsAreOff) {
    struct Case {
        bool commentBox, tapsOff;
        float pitch;
    };
    for (Case c : {Case{true, false, 1.1f}, Case{false, true, 1.2f}}) {
        InfoPanel ip;
        Object& tad = ip.pw.AddTadpole("Pip", {0.0f, 0.0f}, 1, 0, 2);
        ip.pw.TapObject(tad);
        ip.Settle();
        ip.pw.Find("/CommentBox").SetActive(c.commentBox);
        ip.pw.pond->disableClickOnTad = c.tapsOff;
        ip.pw.TapObject(tad);
        EXPECT_FLOAT_EQ(ip.click.pitch, c.pitch);
        EXPECT_TRUE(ip.click.isPlaying());
        EXPECT_FALSE(ip.panel.infoOut);
        ip.Settle();
        // Taps off leave the earlier panel out; the frog's box sends it away.
        EXPECT_NEAR(ip.BoxX(), c.tapsOff ? -2.8f : -7.2f, 0.06f);
        EXPECT_EQ(ip.Lit(tad), c.tapsOff);
    }
}

TEST(PondInfoPanel, CharacterFromTheMenuShowsSelectedAndGoesBackUnlessItIsTheRunner) {
    for (bool chosen : {true, false}) {
        InfoPanel ip;
        Object& menu = ip.pw.Find("/CharacterMenu");
        menu.SetActive(true);
        menu.SetPosition(eng::Vec2{-0.03f, 2.58f});
        Object& entry = ip.pw.Find("/CharacterMenu/Strip/Character03");
        entry.Get<eng::Collider>()->enabled = true;
        ip.pw.TapObject(entry);
        // The pond controller has saved the tapped kind as the runner; a runner
        // that differs when the panel arrives sends it straight back.
        if (!chosen) ip.pw.tw.store.SetInt("Index", 1);
        EXPECT_EQ(ip.pw.Find("/InfoPanel/Box/Name").Get<eng::TextLabel>()->text, "Blushbean (selected)");
        EXPECT_FALSE(ip.pw.Find("/InfoPanel/Box/ExpBar").activeSelf());
        EXPECT_FALSE(ip.pw.Find("/InfoPanel/Box/Level").activeSelf());
        EXPECT_TRUE(ip.panel.fromCharacterMenu);
        EXPECT_EQ(ip.panel.storeIndex, 3);
        EXPECT_TRUE(ip.pw.pond->characterMenuUp);  // the menu was asked to close
        ip.Settle();
        EXPECT_NEAR(ip.BoxX(), chosen ? -2.8f : -7.2f, 0.06f) << chosen;

        menu.SetActive(false);
        Object& tad = ip.pw.AddTadpole("Pip", {0.0f, -1.0f}, 2, 1, 3);
        ip.pw.TapObject(tad);  // a tadpole brings the level line and the bar back
        EXPECT_TRUE(ip.pw.Find("/InfoPanel/Box/ExpBar").activeSelf());
        EXPECT_TRUE(ip.pw.Find("/InfoPanel/Box/Level").activeSelf());
        EXPECT_FALSE(ip.panel.fromCharacterMenu);
    }
}

// ---------------------------------------------------------------- shop and menu pages

struct Shop {
    PanelWorld pw;
    Object& list = pw.Find("/Shop/Strip/Turtles");
    Object& strip = pw.Find("/Shop/Strip");
    game::StoreManager& store = *list.Get<game::StoreManager>();

    Shop() { pw.Find("/Shop").SetActive(true); }
    void Press(const char* button) { pw.TapObject(pw.Find(std::string("/Shop/Strip/") + button)); }
    void Settle() { pw.tw.RunSeconds(3.0); }
};

TEST(PondShopPages, TurtlePagesStopAtTheirEndsAndStillMoveTheList) {
    struct Case {
        std::vector<const char*> presses;
        int page;
        float y;
    };
    for (const Case& c : {Case{{"TurtleUp"}, 1, 0.0f}, Case{{"TurtleDown"}, 2, 9.33f},
                          Case{{"TurtleDown", "TurtleDown", "TurtleDown"}, 3, 18.4f},
                          Case{{"TurtleDown", "TurtleDown", "TurtleUp"}, 2, 9.33f}}) {
        Shop shop;
        shop.list.SetPosition(eng::Vec2{0.4f, 0.6f});  // off its place: TurtleUp on page 1 puts it back
        for (const char* p : c.presses) {
            shop.Press(p);
            shop.Settle();
        }
        EXPECT_EQ(shop.store.pageNum, c.page);
        EXPECT_FALSE(shop.store.move);
        EXPECT_TRUE(Near(shop.list.position().xy(), {0.1f, c.y})) << c.presses.size();
    }
}

TEST(PondShopPages, NextAlternatesTheStripFromWhereverItIs) {
    Shop shop;
    shop.Press("Next");
    EXPECT_EQ(shop.store.parentDestination, (eng::Vec2{2.27f, -0.15f}));
    shop.pw.tw.Run(5);  // under way, then a quick second tap on the page's other button
    EXPECT_TRUE(shop.store.parentMove);
    shop.pw.TapObject(shop.pw.Find("/Shop/Strip/Next"));
    EXPECT_EQ(shop.store.parentDestination, (eng::Vec2{-3.53f, -0.15f}));
    shop.Settle();
    EXPECT_FALSE(shop.store.parentMove);
    EXPECT_EQ(shop.strip.position(), (eng::Vec3{-3.53f, -0.15f, 0.0f}));
    shop.Press("Next");
    shop.Settle();
    EXPECT_EQ(shop.strip.position(), (eng::Vec3{2.27f, -0.15f, 0.0f}));
    // The coral page now faces the player, with its own way back.
    EXPECT_NEAR(shop.pw.Find("/Shop/Strip/Corals/Basic").position().x, 0.0f, 0.01f);
    shop.pw.TapObject(shop.pw.Find("/Shop/Strip/Corals/Back"));
    shop.Settle();
    EXPECT_EQ(shop.strip.position(), (eng::Vec3{-3.53f, -0.15f, 0.0f}));
}

TEST(PondCharacterPages, PageButtonsMoveTheStripAndOtherPagesLeaveIt) {
    PanelWorld pw;
    Object& menu = pw.Find("/CharacterMenu");
    menu.SetActive(true);
    menu.SetPosition(eng::Vec2{-0.03f, 2.58f});
    auto& pages = *menu.Get<game::PageManager>();
    Object& strip = pw.Find("/CharacterMenu/Strip");
    pw.TapObject(pw.Find("/CharacterMenu/PageTwo"));
    EXPECT_EQ(pages.pageNum, 2);
    pw.tw.RunSeconds(4.0);
    EXPECT_NEAR(strip.localPosition().y, pages.pageTwoY, 0.01f);
    // Page two's first entry now stands where page one's did.
    EXPECT_NEAR(pw.Find("/CharacterMenu/Strip/Character21").position().y,
                menu.position().y + pw.Find("/CharacterMenu/Strip/Character01").localPosition().y, 0.01f);
    pages.pageNum = 3;
    float y = strip.localPosition().y;
    pw.tw.Run(30);
    EXPECT_EQ(strip.localPosition().y, y);
    pw.TapObject(pw.Find("/CharacterMenu/PageOne"));
    pw.tw.RunSeconds(4.0);
    EXPECT_NEAR(strip.localPosition().y, pages.pageOneY, 0.01f);
}

// ---------------------------------------------------------------- the pan

struct Pan {
    PanelWorld pw;
    game::SwipeManager& swipe = pw.camera->Add<game::SwipeManager>();
    static constexpr float kPixelsPerUnit = 96.0f;  // 960 px over a view 10 units tall
    eng::Vec2 finger{270.0f, 480.0f};

    Pan() {
        swipe.cam = eng::Link<eng::Camera>(pw.camera->Get<eng::Camera>());
        swipe.characterMenu = eng::ObjectLink(pw.camera);
        swipe.bottomLimit = 0.0f;
        swipe.upperLimit = 3.0f;
    }
    float ViewX() const { return pw.camera->position().x; }
    // Puts the finger down and moves it sideways by `units` of the screen over
    // ten frames, holds it still for a second and lets go; returns the largest
    // and smallest view x seen on the way.
    std::pair<float, float> Drag(float units) {
        float hi = ViewX(), lo = ViewX();
        pw.Pointer(finger, true);
        for (int i = 1; i <= 70; ++i) {
            eng::Vec2 at{finger.x + units * kPixelsPerUnit * float(std::min(i, 10)) / 10.0f, finger.y};
            pw.Pointer(at, false);
            hi = std::max(hi, ViewX());
            lo = std::min(lo, ViewX());
        }
        pw.tw.Run(1);
        return {hi, lo};
    }
};

TEST(PondPan, FollowsTheFingerOneToOneBetweenTheLimits) {
    Pan pan;
    pan.Drag(-1.5f);  // finger to the left: the view moves right by as much
    EXPECT_NEAR(pan.ViewX(), 1.5f, 0.02f);
    EXPECT_EQ(pan.pw.camera->position().z, -10.0f);
    pan.pw.tw.Run(60);  // let go: it stays where the drag left it
    EXPECT_NEAR(pan.ViewX(), 1.5f, 0.02f);
    pan.Drag(0.5f);
    EXPECT_NEAR(pan.ViewX(), 1.0f, 0.02f);
}

TEST(PondPan, StopsAtEachLimit) {
    Pan pan;
    auto [hi, lo] = pan.Drag(-5.0f);
    EXPECT_LE(hi, 3.0f);
    EXPECT_NEAR(pan.ViewX(), 3.0f, 0.02f);
    std::tie(hi, lo) = pan.Drag(6.0f);
    EXPECT_GE(lo, 0.0f);
    EXPECT_NEAR(pan.ViewX(), 0.0f, 0.02f);
}

TEST(PondPan, BackToOriginWinsOverDragsAndThenReturnsToTheDragsPlace) {
    Pan pan;
    pan.Drag(-2.0f);
    pan.swipe.backToOri = true;
    pan.Drag(-0.5f);
    EXPECT_NEAR(pan.ViewX(), 0.0f, 0.02f);
    pan.swipe.backToOri = false;
    pan.pw.tw.Run(90);
    EXPECT_NEAR(pan.ViewX(), 2.5f, 0.02f);
}

TEST(PondPan, AWishOnALimitExactlyMovesNothing) {
    Pan pan;  // no touch yet: the wish is 0 - 0, the lower limit itself
    pan.pw.camera->SetLocalPosition(eng::Vec3{1.0f, 0.0f, -10.0f});
    pan.pw.tw.Run(30);
    EXPECT_EQ(pan.ViewX(), 1.0f);
    pan.swipe.reset = true;  // pinned just inside the lower limit
    pan.pw.tw.Run(120);
    EXPECT_NEAR(pan.ViewX(), 0.1f, 0.01f);
}

// ---------------------------------------------------------------- coin boxes

struct CoinBoxes {
    PanelWorld pw;
    std::vector<Object*> boxes;

    // Shows one box on each of the first tadpoles, as the pond does at feeding time.
    CoinBoxes(int tadpoles, int boxCount, int32_t coins) {
        eng::Store& saved = pw.tw.store;
        saved.SetInt("CoinCount", coins);
        saved.SetInt("CollectedCoin", 0);
        saved.SetInt("CoinCollectAmount", 50 * tadpoles);
        const eng::Blueprint& bp = *pw.tw.world.content().Prefab("pond_coin_box");
        for (int i = 0; i < tadpoles; ++i) {
            Object& tad = pw.AddTadpole(Numbered("T", i), {-2.0f + 0.8f * float(i % 6), -2.0f + 2.0f * float(i / 6)}, 1, 0, 2);
            if (i >= boxCount) continue;
            Object& box = pw.tw.world.Instantiate(bp, {});
            box.name = Numbered("CoinBox", i);
            box.Get<game::Follow>()->owner = eng::ObjectLink(&tad);
            box.SetActive(true);
            boxes.push_back(&box);
        }
        pw.tw.Run(1);
    }
    std::string Counter() const { return pw.Find("/Hud/CoinText").Get<eng::TextLabel>()->text; }
};

TEST(PondCoinBoxes, FirstTapPaysTheWholeRewardAndTheCounterRisesFiftyPerBox) {
    struct Case {
        int tadpoles, boxes;
        const char* counterAtEnd;
    };
    for (Case c : {Case{6, 6, "400"}, Case{8, 6, "400"}, Case{2, 6, "200"}}) {
        CoinBoxes cb(c.tadpoles, c.boxes, 100);
        eng::Store& saved = cb.pw.tw.store;
        const int shown = std::min(c.tadpoles, c.boxes);
        for (int i = 0; i < shown; ++i) {
            auto& sound = *cb.boxes[size_t(i)]->Get<eng::AudioSource>();
            uint64_t plays = sound.playSerial;
            cb.pw.TapObject(*cb.boxes[size_t(i)]);
            EXPECT_EQ(sound.playSerial, plays + 1);
            // Every tadpole's share at the first tap, nothing more after it.
            EXPECT_EQ(saved.GetInt("CoinCount"), 100 + 50 * c.tadpoles) << c.tadpoles << " tadpoles, box " << i;
            EXPECT_EQ(saved.GetInt("CollectedCoin"), 1);
            cb.pw.tw.Run(6);
        }
        EXPECT_EQ(cb.Counter(), "0");  // the first jump comes 1.5 s after its tap
        cb.pw.tw.RunSeconds(1.7);
        EXPECT_EQ(cb.Counter(), c.counterAtEnd);
        for (Object* box : cb.boxes) EXPECT_FALSE(box->activeSelf());
        EXPECT_EQ(cb.pw.Find("/Hud/CoinText").Get<eng::TextLabel>()->fontSize, 40.0f);
    }
}

TEST(PondCoinBoxes, CoinsFlyToTheCounterAndTheBoxShrinksAway) {
    CoinBoxes cb(1, 1, 0);
    Object& box = *cb.boxes[0];
    std::vector<Object*> coins(box.children().begin(), box.children().end());
    cb.pw.TapObject(box);
    cb.pw.tw.Run(2);
    EXPECT_TRUE(coins.front()->activeSelf());
    EXPECT_EQ(coins.front()->parent(), nullptr);  // free of the box, flying in world space
    cb.pw.tw.RunSeconds(1.0);
    EXPECT_LT(box.localScale().x, 0.01f);
    EXPECT_LT(box.localScale().y, 0.0f);
    cb.pw.tw.RunSeconds(2.0);
    for (Object* coin : coins) EXPECT_FALSE(coin->activeSelf());  // all arrived
}

TEST(PondCoinBoxes, ASecondTapOnAShrinkingBoxOnlyPlaysItsSound) {
    CoinBoxes cb(2, 2, 0);
    Object& box = *cb.boxes[0];
    auto& sound = *box.Get<eng::AudioSource>();
    cb.pw.TapObject(box);
    cb.pw.tw.Run(1);
    uint64_t plays = sound.playSerial;
    cb.pw.TapObject(box);
    EXPECT_EQ(sound.playSerial, plays + 1);
    cb.pw.tw.RunSeconds(2.0);
    EXPECT_EQ(cb.Counter(), "50");
}

// ---------------------------------------------------------------- gift keypad

// The shipped gift code, entered by the digits on the keys: 3 1 4 1 5 9.
constexpr const char* kGiftDigits = "314159";

struct Keypad {
    PanelWorld pw;
    Object* pad;

    explicit Keypad(bool hadGift) {
        if (hadGift) pw.tw.store.SetInt("FreeGems", 1);
        pw.tw.store.SetInt("CoinCount", 120);
        pad = &pw.tw.world.Instantiate(*pw.tw.world.content().Prefab("pond_numpad"), {-0.01f, -4.06f});
        pw.tw.Run(1);
    }
    void Press(char digit) {
        pw.TapObject(*pad->Find(std::string("Key") + digit));
        pw.tw.Run(2);
    }
    void PressAll(const std::string& digits) {
        for (char d : digits) Press(d);
    }
    bool Open() const { return !pad->removed(); }
};

TEST(PondKeypad, SixPressesGiveTheGiftOncePerSaveAndTheKeypadGoes) {
    struct Case {
        bool hadGift;
        const char* digits;
        bool gift;
    };
    for (Case c : {Case{false, kGiftDigits, true}, Case{true, kGiftDigits, false}, Case{false, "314158", false},
                   Case{false, "914159", false}, Case{false, "111111", false}}) {
        Keypad kp(c.hadGift);
        kp.PressAll(c.digits);
        const char* what = c.digits;
        EXPECT_EQ(kp.pw.tw.store.GetInt("CoinCount"), c.gift ? 3120 : 120) << what;
        EXPECT_EQ(kp.pw.tw.store.Has("FreeGems"), c.gift || c.hadGift) << what;
        EXPECT_EQ(kp.pw.Find("/Menu/Gift").activeSelf(), !c.gift) << what;
        if (c.gift) {
            EXPECT_EQ(kp.pw.Find("/Hud/CoinText").Get<eng::TextLabel>()->text, "3120");
        }
        EXPECT_TRUE(kp.pad->Find("Key1")->Get<eng::Sprite>()->color == (eng::Color{1, 1, 1, 1})) << "pressed keys light up";
        kp.pw.tw.RunSeconds(0.3);
        EXPECT_TRUE(kp.Open()) << what;
        kp.pw.tw.RunSeconds(0.1);
        EXPECT_FALSE(kp.Open()) << what;
    }
}

TEST(PondKeypad, ASeventhPressAndOtherTapsChangeNothing) {
    Keypad kp(false);
    kp.pw.tw.TapAt({0.0f, 3.0f});  // not a key
    kp.PressAll("31415");
    game::NumPad& pad = *kp.pad->Get<game::NumPad>();
    EXPECT_EQ(pad.inputCount, 5);
    EXPECT_EQ(pad.correctCode, 5);
    kp.Press('2');  // wrong sixth press
    kp.Press('9');  // a seventh within the 0.4 s
    EXPECT_EQ(pad.inputCount, 6);
    EXPECT_EQ(pad.correctCode, 5);
    EXPECT_FALSE(kp.pad->Find("Key9")->Get<eng::Sprite>()->color == (eng::Color{1, 1, 1, 1}));
    kp.pw.tw.RunSeconds(0.5);
    EXPECT_FALSE(kp.Open());
    EXPECT_EQ(kp.pw.tw.store.GetInt("CoinCount"), 120);
    EXPECT_FALSE(kp.pw.tw.store.Has("FreeGems"));
}

TEST(PondKeypad, GiftCodeSettingIsCheckedWhenRead) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("mirefen_gift_" + std::to_string(::getpid()));
    fs::create_directories(dir / "settings");
    struct Case {
        const char* text;
        const char* error;  // part of the message; empty when the code is good
    };
    for (Case c : {Case{R"({"code": ["Orbit","Orbit","Player","Limit","ManyRing","LimitTop"]})", ""},
                   Case{R"({"code": ["Orbit","Orbit"]})", "exactly six"},
                   Case{R"({"code": ["Orbit","Orbit","Player","Limit","ManyRing","Coin"]})", "item 5"},
                   Case{R"(["Orbit"])", "expected"}, Case{nullptr, "missing"}}) {
        fs::remove(dir / "settings" / "gift.json");
        if (c.text != nullptr) std::ofstream(dir / "settings" / "gift.json") << c.text;
        eng::Content content(dir.string());
        std::string error;
        auto code = game::ReadGiftCode(content, &error);
        EXPECT_EQ(code.has_value(), std::string(c.error).empty()) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    fs::remove_all(dir);
    std::string error;
    EXPECT_TRUE(game::ReadGiftCode(testing_support::SharedContent(), &error)) << error;
}

// ---------------------------------------------------------------- choosing a runner after a run

TEST(PondCharacterMenuButton, TheRunsEndWindowOpensThePondWithTheMenuComingDown) {
    auto run = testing_support::StartRun({});
    game::ManagerGame& m = *run->man;
    m.starPos = 100;  // no revive offer
    run->Lose();
    ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 2; }, 120));
    run->tw.RunSeconds(1.0);
    run->TapObject(*run->tw.world.FindPath("/EndWindow/Characters"));
    EXPECT_TRUE(game::PondManager::characterMenuDown);
    ASSERT_EQ(run->tw.world.sceneNumber(), 1);
    run->tw.Run(1);
    Object* pond = run->tw.world.FindPath("/Pond");
    ASSERT_NE(pond, nullptr);
    EXPECT_TRUE(pond->Get<game::PondManager>()->disableClickOnTad);
}
