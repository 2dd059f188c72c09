// The pond's panels through the real pond scene: the prefabs' contract paths,
// the tadpole info panel, the shop and menu pages, the pan, the coin boxes, the
// gift keypad, and the run's button that opens the character menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/pond/PondManager.h"
#include "game/pond/Swim.h"
#include "game/pond/panels/CharacterIndex.h"
#include "game/pond/panels/ClickOnTadpole.h"
#include "game/pond/panels/Follow.h"
#include "game/pond/panels/GiftCode.h"
#include "game/pond/panels/NumPad.h"
#include "game/pond/panels/PageManager.h"
#include "game/pond/panels/StoreDetails.h"
#include "game/pond/panels/StoreManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/run/ManagerGame.h"
#include "game/shell/Preloader.h"
#include "tests/support/PondDriver.h"
#include "tests/support/RunDriver.h"

namespace {

using eng::Object;
using eng::Vec2;
using testing_support::PondDriver;

// A pond past the tutorial (no comments) holding the first `kinds` catchable
// kinds, with these saved integers too.
std::unique_ptr<PondDriver> Pond(int kinds, std::initializer_list<std::pair<const char*, int32_t>> saved = {}) {
    auto pd = std::make_unique<PondDriver>();
    pd->SaveKinds(kinds);
    pd->tw.store.SetInt("Mission", 9);
    for (auto& [key, value] : saved) pd->tw.store.SetInt(key, value);
    pd->Load();
    return pd;
}

// World positions go through the parent's matrix, so compare them with a small tolerance.
::testing::AssertionResult Near(Vec2 a, Vec2 b) {
    if (std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// "Character07": a name with a two-digit number.
std::string Numbered(const char* prefix, int i) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%02d", prefix, i);
    return text;
}

const std::string& Text(const PondDriver& pd, const std::string& path) {
    return pd.Find(path).Get<eng::TextLabel>()->text;
}

void MenuDown(PondDriver& pd) {
    pd.TapObject(pd.Find("/TopRight/Menu/Button"));
    ASSERT_TRUE(pd.RunUntil([&] { return !pd.pond->menuDown; }));
}

TEST(PondPanelPrefabs, CarryTheLinkedPathsTagsAndData) {
    auto pd = Pond(1);
    for (int k = 0; k < 40; ++k) {
        Object& c = pd->Find(Numbered("/CharacterMenu/Strip/Character", k));
        EXPECT_EQ(c.tag, "Character");
        ASSERT_NE(c.Get<game::CharacterIndex>(), nullptr);
        EXPECT_EQ(c.Get<game::CharacterIndex>()->index, k);
        EXPECT_EQ(c.Get<eng::Collider>()->enabled, k == 1) << "only owned kinds take taps";
        EXPECT_NE(c.Find("Tail"), nullptr);
    }
    int code = 1;
    for (int n = 1; n <= 8; ++n, code *= 10) {
        Object& buy = pd->Find("/Shop/Window/Strip/Turtles/Buy" + std::to_string(n));
        EXPECT_EQ(buy.tag, "BuyTurtle");
        const auto* d = buy.Get<game::StoreDetails>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->code, code);
        EXPECT_EQ(d->index, n - 1);
        EXPECT_FALSE(d->detailName.empty());
        EXPECT_FALSE(buy.Find("Owned")->activeSelf());
    }
    for (auto [path, tag] : {std::pair{"/Shop/Window/Strip/TurtleUp", "TurtleUp"}, {"/Shop/Window/Strip/TurtleDown", "TurtleDown"},
                             {"/Shop/Window/Strip/Next", "Next"}, {"/Shop/Window/Strip/Corals/Basic", "Basic"},
                             {"/Shop/Window/Strip/Corals/Premium", "Premium"}, {"/Shop/Close", "CloseStore"},
                             {"/Shop/Confirmation/Yes", "Buy"}, {"/Shop/Confirmation/No", "NoBuy"},
                             {"/CharacterMenu/Back", "CharacterMenuBack"}, {"/CharacterMenu/PageOne", "PageOne"},
                             {"/CharacterMenu/PageTwo", "PageTwo"}})
        EXPECT_EQ(pd->Find(path).tag, tag) << path;
    EXPECT_EQ(pd->pond->commentBoxes.size(), 12u);
    EXPECT_EQ(pd->pond->turtlePriceTag.size(), 8u);
}

// ---------------------------------------------------------------- info panel

struct InfoPanel {
    std::unique_ptr<PondDriver> pd;
    game::ClickOnTadpole& panel;
    Object& box;
    eng::AudioSource& click;

    explicit InfoPanel(std::unique_ptr<PondDriver> pond)
        : pd(std::move(pond)),
          panel(*pd->Find("/Camera/InfoPanel").Get<game::ClickOnTadpole>()),
          box(pd->Find("/Camera/InfoPanel/Box")),
          click(*panel.au) {}
    float BoxX() const { return box.localPosition().x; }
    // Lets the click finish and the panel settle.
    void Settle() { pd->tw.RunSeconds(2.0); }
    Object& Tadpole(int i) const { return pd->Find(Numbered("/Tadpole", i)); }
    bool Lit(int i) const { return Tadpole(i).child(0)->child(1)->activeSelf(); }
    void TapTadpole(int i) { pd->TapObject(Tadpole(i)); }
    const std::string& Label(const char* part) const { return Text(*pd, std::string("/Camera/InfoPanel/Box/") + part); }
};

TEST(PondInfoPanel, SlidesOutWithTheTappedTadpoleAndSwitchesOrSlidesBack) {
    // Slot 0 (Mossy Pip) has 1 of 2 experience, slot 1 (Ember Wiggle) 2 of 2.
    InfoPanel ip(Pond(2, {{"FreeTadExpCode", 21}}));
    ip.TapTadpole(0);
    EXPECT_TRUE(ip.panel.infoOut);
    EXPECT_LT(ip.BoxX(), -6.8f);  // set off from the hidden place
    EXPECT_TRUE(ip.Lit(0));
    EXPECT_FLOAT_EQ(ip.click.pitch, 1.3f);
    EXPECT_TRUE(ip.click.isPlaying());
    ip.Settle();
    EXPECT_FALSE(ip.panel.infoOut);
    EXPECT_NEAR(ip.BoxX(), -2.8f, 0.05f);
    EXPECT_EQ(ip.Label("Name"), "Mossy Pip");
    EXPECT_EQ(ip.Label("Level"), "- Level 1 -");
    EXPECT_EQ(ip.pd->Find("/Camera/InfoPanel/Box/Head").Get<eng::Sprite>()->picture, "head_01");
    EXPECT_FLOAT_EQ(ip.pd->Find("/Camera/InfoPanel/Box/ExpBar").localScale().x, 0.19f);

    ip.TapTadpole(1);  // jumps back to -6.5 and slides out again
    EXPECT_FALSE(ip.Lit(0));
    EXPECT_TRUE(ip.Lit(1));
    EXPECT_GT(ip.BoxX(), -6.5f);
    EXPECT_LT(ip.BoxX(), -6.0f);
    ip.Settle();
    EXPECT_EQ(ip.Label("Name"), "Ember Wiggle");
    EXPECT_FLOAT_EQ(ip.pd->Find("/Camera/InfoPanel/Box/ExpBar").localScale().x, 0.38f);

    ip.pd->TapAt({0.0f, 3.2f});  // open water
    EXPECT_FALSE(ip.Lit(1));
    EXPECT_TRUE(ip.panel.infoIn);
    EXPECT_FLOAT_EQ(ip.click.pitch, 1.1f);
    ip.Settle();
    EXPECT_FALSE(ip.panel.infoIn);
    EXPECT_NEAR(ip.BoxX(), -7.2f, 0.05f);
    EXPECT_TRUE(ip.box.activeSelf());  // parked, not hidden
}

// The back key closes the topmost thing first: the open panel, then it asks to
// leave, then it closes the leave-game box again.
TEST(PondInfoPanel, TheBackKeyClosesItBeforeAskingToLeave) {
    InfoPanel ip(Pond(1));
    ip.TapTadpole(0);
    ip.Settle();
    eng::InputState back;
    back.back = true;
    ip.pd->tw.world.Frame(back, 0.0);
    EXPECT_TRUE(ip.panel.infoIn);
    EXPECT_FALSE(ip.Lit(0));
    EXPECT_FALSE(ip.pd->Find("/ExitGame").activeSelf());
    ip.Settle();
    ip.pd->tw.world.Frame(back, 0.0);
    EXPECT_TRUE(ip.pd->Find("/ExitGame").activeSelf());
    ip.pd->tw.world.Frame(back, 0.0);
    EXPECT_FALSE(ip.pd->Find("/ExitGame").activeSelf());
    EXPECT_FALSE(ip.pd->Find("/ExitGameBg").activeSelf());
    EXPECT_FALSE(ip.pd->tw.world.quitRequested());
}

TEST(PondInfoPanel, EmptyAndBrokenExperienceShowAnEmptyBar) {
    InfoPanel ip(Pond(1));
    for (auto [exp, maxExp] : {std::pair{0, 2}, {5, 0}, {-4, -2}}) {
        game::Swim& swim = *ip.Tadpole(0).Get<game::Swim>();
        swim.exp = exp;
        swim.maxExp = maxExp;
        ip.TapTadpole(0);
        EXPECT_EQ(ip.pd->Find("/Camera/InfoPanel/Box/ExpBar").localScale().x, 0.0f) << exp << "/" << maxExp;
        ip.Settle();
    }
}

TEST(PondInfoPanel, RefusesTapsWhileTheFrogTalksOrTadpoleTapsAreOff) {
    struct Case {
        bool commentBox, tapsOff;
        float pitch;
    };
    for (Case c : {Case{true, false, 1.1f}, Case{false, true, 1.2f}}) {
        InfoPanel ip(Pond(1));
        ip.TapTadpole(0);
        ip.Settle();
        ip.pd->Find("/CommentBox").SetActive(c.commentBox);
        ip.pd->pond->disableClickOnTad = c.tapsOff;
        ip.TapTadpole(0);
        EXPECT_FLOAT_EQ(ip.click.pitch, c.pitch);
        EXPECT_TRUE(ip.click.isPlaying());
        EXPECT_FALSE(ip.panel.infoOut);
        ip.Settle();
        // Taps off leave the earlier panel out; the frog's box sends it away.
        EXPECT_NEAR(ip.BoxX(), c.tapsOff ? -2.8f : -7.2f, 0.06f);
        EXPECT_EQ(ip.Lit(0), c.tapsOff);
    }
}

TEST(PondInfoPanel, CharacterFromTheMenuShowsSelectedAndGoesBackUnlessItIsTheRunner) {
    for (bool chosen : {true, false}) {
        InfoPanel ip(Pond(2));
        PondDriver& pd = *ip.pd;
        pd.TapObject(pd.Find("/CharacterButton"));
        ASSERT_TRUE(pd.RunUntil([&] { return !pd.tw.shared.characterMenuDown; }));
        pd.TapObject(pd.Find("/CharacterMenu/Strip/Character02"));
        EXPECT_EQ(pd.tw.store.GetInt("Index"), 2);  // the pond saved the runner
        EXPECT_EQ(ip.Label("Name"), "Ember Wiggle (selected)");
        EXPECT_FALSE(pd.Find("/Camera/InfoPanel/Box/ExpBar").activeSelf());
        EXPECT_FALSE(pd.Find("/Camera/InfoPanel/Box/Level").activeSelf());
        EXPECT_TRUE(ip.panel.fromCharacterMenu);
        EXPECT_EQ(ip.panel.storeIndex, 2);
        EXPECT_TRUE(pd.pond->characterMenuUp);  // the menu was asked to close
        // A runner that differs when the panel arrives sends it straight back.
        if (!chosen) pd.tw.store.SetInt("Index", 1);
        ip.Settle();
        EXPECT_NEAR(ip.BoxX(), chosen ? -2.8f : -7.2f, 0.06f) << chosen;
        EXPECT_FALSE(pd.Find("/CharacterMenu").activeSelf());

        ip.TapTadpole(0);  // a tadpole brings the level line and the bar back
        EXPECT_TRUE(pd.Find("/Camera/InfoPanel/Box/ExpBar").activeSelf());
        EXPECT_TRUE(pd.Find("/Camera/InfoPanel/Box/Level").activeSelf());
        EXPECT_FALSE(ip.panel.fromCharacterMenu);
    }
}

// ---------------------------------------------------------------- shop and menu pages

struct Shop {
    std::unique_ptr<PondDriver> pd = Pond(1);
    Object& list = pd->Find("/Shop/Window/Strip/Turtles");
    Object& strip = pd->Find("/Shop/Window/Strip");
    game::StoreManager& store = *list.Get<game::StoreManager>();

    Shop() {
        MenuDown(*pd);
        pd->TapObject(pd->Find("/TopRight/Menu/Shop"));
    }
    void Press(const std::string& button) { pd->TapObject(pd->Find("/Shop/Window/Strip/" + button)); }
    void Settle() { pd->tw.RunSeconds(3.0); }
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
        ASSERT_TRUE(shop.pd->Find("/Shop").activeSelf());
        shop.list.SetPosition(Vec2{0.4f, 0.6f});  // off its place: TurtleUp on page 1 puts it back
        for (const char* p : c.presses) {
            shop.Press(p);
            shop.Settle();
        }
        EXPECT_EQ(shop.store.pageNum, c.page);
        EXPECT_FALSE(shop.store.move);
        EXPECT_TRUE(Near(shop.list.position().xy(), {0.1f, c.y})) << c.presses.size();
        EXPECT_EQ(shop.list.position().z, 0.0f);
    }
}

TEST(PondShopPages, NextAlternatesTheStripFromWhereverItIs) {
    Shop shop;
    shop.Press("Next");
    EXPECT_EQ(shop.store.parentDestination, (Vec2{2.27f, -0.15f}));
    shop.pd->tw.Run(5);  // under way, then a quick second tap
    EXPECT_TRUE(shop.store.parentMove);
    shop.Press("Next");
    EXPECT_EQ(shop.store.parentDestination, (Vec2{-3.53f, -0.15f}));
    shop.Settle();
    EXPECT_FALSE(shop.store.parentMove);
    EXPECT_EQ(shop.strip.position(), (eng::Vec3{-3.53f, -0.15f, 0.0f}));
    shop.Press("Next");
    shop.Settle();
    EXPECT_EQ(shop.strip.position(), (eng::Vec3{2.27f, -0.15f, 0.0f}));
    // The coral page now faces the player, with its own way back.
    EXPECT_NEAR(shop.pd->Find("/Shop/Window/Strip/Corals/Basic").position().x, 0.0f, 0.01f);
    shop.Press("Corals/Back");
    shop.Settle();
    EXPECT_EQ(shop.strip.position(), (eng::Vec3{-3.53f, -0.15f, 0.0f}));
}

TEST(PondCharacterPages, PageButtonsMoveTheStripAndOtherPagesLeaveIt) {
    auto pd = Pond(1);
    pd->TapObject(pd->Find("/CharacterButton"));
    ASSERT_TRUE(pd->RunUntil([&] { return !pd->tw.shared.characterMenuDown; }));
    Object& menu = pd->Find("/CharacterMenu");
    auto& pages = *menu.Get<game::PageManager>();
    Object& strip = pd->Find("/CharacterMenu/Strip");
    // The page buttons are the menu's dots: the shown page's is lit.
    auto lit = [&] {
        auto face = [&](const char* button) { return pd->Find(std::string("/CharacterMenu/") + button).Get<eng::Sprite>()->picture; };
        return face("PageOne") + " " + face("PageTwo");
    };
    EXPECT_EQ(lit(), "button_round button_round_alt");
    pd->TapObject(pd->Find("/CharacterMenu/PageTwo"));
    EXPECT_EQ(pages.pageNum, 2);
    EXPECT_EQ(lit(), "button_round_alt button_round");
    pd->tw.RunSeconds(4.0);
    EXPECT_NEAR(strip.localPosition().y, pages.pageTwoY, 0.01f);
    // Page two's first entry now stands where page one's did.
    EXPECT_NEAR(pd->Find("/CharacterMenu/Strip/Character21").position().y,
                menu.position().y + pd->Find("/CharacterMenu/Strip/Character01").localPosition().y, 0.01f);
    pages.pageNum = 3;
    float y = strip.localPosition().y;
    pd->tw.Run(30);
    EXPECT_EQ(strip.localPosition().y, y);
    pd->TapObject(pd->Find("/CharacterMenu/PageOne"));
    pd->tw.RunSeconds(4.0);
    EXPECT_NEAR(strip.localPosition().y, pages.pageOneY, 0.01f);
    EXPECT_EQ(lit(), "button_round button_round_alt");
    // Closed on page two, the menu opens again on page one, its dot lit.
    pd->TapObject(pd->Find("/CharacterMenu/PageTwo"));
    pd->TapObject(pd->Find("/CharacterMenu/Back"));
    ASSERT_TRUE(pd->RunUntil([&] { return !menu.activeSelf(); }));
    pd->TapObject(pd->Find("/CharacterButton"));
    ASSERT_TRUE(pd->RunUntil([&] { return !pd->tw.shared.characterMenuDown; }));
    EXPECT_EQ(lit(), "button_round button_round_alt");
}

// ---------------------------------------------------------------- buttons over what slides

void CollidersBelow(const Object& o, std::vector<const eng::Collider*>& out) {
    if (auto* c = o.Get<eng::Collider>()) out.push_back(c);
    for (const Object* child : o.children()) CollidersBelow(*child, out);
}

// Whether an enabled collider of a shown object below `root` covers the point.
bool CoveredWithin(const Object& root, Vec2 at) {
    std::vector<const eng::Collider*> all;
    CollidersBelow(root, all);
    return std::any_of(all.begin(), all.end(), [&](const eng::Collider* c) {
        return c->enabled && c->object().activeInHierarchy() && c->ContainsPoint(at);
    });
}

// Whether the point test prefers a to b where both cover the point.
bool Wins(const eng::Collider& a, const eng::Collider& b) {
    int la = a.object().EffectiveLayer(), lb = b.object().EffectiveLayer();
    return la > lb || (la == lb && a.sequence() > b.sequence());
}

// What slides in a panel (the character strip, the shop's strip and its turtle
// list) loses the tap to every other collider of that panel, so a button
// always wins over whatever passes beneath it. Backdrops (colliders in no
// contact) are left out: the panel's own lies beneath, a confirmation's over all.
TEST(PondPanelButtons, WhatSlidesLosesTheTapToEveryOtherColliderOfItsPanel) {
    auto pd = Pond(1);
    auto& list = *pd->Find("/Shop/Window/Strip/Turtles").Get<game::StoreManager>();
    const Object* sliders[] = {pd->Find("/CharacterMenu").Get<game::PageManager>()->characterParent.get(),
                               &list.object(), list.storeParent.get()};
    for (const Object* slider : sliders) {
        ASSERT_NE(slider, nullptr);
        const Object* panel = slider;
        while (panel->parent() != nullptr) panel = panel->parent();
        std::vector<const eng::Collider*> moving, all;
        CollidersBelow(*slider, moving);
        CollidersBelow(*panel, all);
        ASSERT_FALSE(moving.empty()) << slider->Path();
        for (const eng::Collider* c : all) {
            if (!c->contacts || std::find(moving.begin(), moving.end(), c) != moving.end()) continue;
            for (const eng::Collider* m : moving) {
                bool wins = Wins(*c, *m);
                EXPECT_TRUE(wins) << c->object().Path() << " over " << m->object().Path();
                if (!wins) break;
            }
        }
    }
}

TEST(PondPanelButtons, CloseWinsOverTheCharactersSlidingBackToPageOne) {
    auto pd = Pond(9, {{"Index", 1}});
    pd->TapObject(pd->Find("/CharacterButton"));
    ASSERT_TRUE(pd->RunUntil([&] { return !pd->tw.shared.characterMenuDown; }));
    pd->TapObject(pd->Find("/CharacterMenu/PageTwo"));
    pd->tw.RunSeconds(4.0);
    pd->TapObject(pd->Find("/CharacterMenu/PageOne"));
    pd->tw.RunSeconds(0.5);
    Vec2 close = pd->Find("/CharacterMenu/Back").Get<eng::Collider>()->WorldCenter();
    ASSERT_TRUE(CoveredWithin(pd->Find("/CharacterMenu/Strip"), close));  // a runner passes under the button
    pd->TapAt(close);
    EXPECT_EQ(pd->tw.store.GetInt("Index"), 1);
    EXPECT_TRUE(pd->pond->characterMenuUp);
    EXPECT_FALSE(pd->Find("/Camera/InfoPanel").Get<game::ClickOnTadpole>()->fromCharacterMenu);
}

TEST(PondPanelButtons, TheShopsCloseWinsOverTheTurtleRowsScrollingBeneathIt) {
    Shop shop;
    shop.pd->tw.store.SetInt("CoinCount", 3000);
    shop.Press("TurtleDown");
    shop.pd->tw.RunSeconds(0.1);
    Vec2 close = shop.pd->Find("/Shop/Close").Get<eng::Collider>()->WorldCenter();
    ASSERT_TRUE(CoveredWithin(shop.list, close));  // a turtle's row passes under the button
    shop.pd->TapAt(close);
    EXPECT_FALSE(shop.pd->Find("/Shop/Confirmation").activeSelf());
    EXPECT_FALSE(shop.pd->Find("/Shop").activeSelf());
}

// One tadpole at feeding time with its coin box waiting; the play button
// starts a run.
std::unique_ptr<PondDriver> CoinsWaiting() {
    auto pd = std::make_unique<PondDriver>();
    pd->SaveKinds(1);
    pd->tw.store.SetInt("Mission", 9);
    pd->tw.store.SetInt("CollectedCoin", 0);
    pd->tw.store.SetText("StartTime", "0");  // long past: feeding is due
    pd->tw.shared.chosePlace = true;
    pd->Load();
    return pd;
}

// Brings the first coin box's tap collider over a point: its tadpole swims there.
::testing::AssertionResult CoinBoxOver(PondDriver& pd, Vec2 at) {
    Object& box = pd.Find("/CoinBox00");
    if (!box.activeSelf()) return ::testing::AssertionFailure() << "no coin box is out";
    pd.pond->tadpoleClones[0]->SetPosition(at - (box.Get<eng::Collider>()->WorldCenter() - box.position().xy()));
    pd.tw.Run(1);
    if (!box.Get<eng::Collider>()->ContainsPoint(at)) return ::testing::AssertionFailure() << "the box is elsewhere";
    return ::testing::AssertionSuccess();
}

// A coin box riding on a tadpole passes beneath the pond's buttons: the play
// button still starts the run, and the box's coins wait.
TEST(PondPanelButtons, ACoinBoxSwimmingUnderThePlayButtonLeavesItTheTap) {
    auto pd = CoinsWaiting();
    Vec2 button = pd->Find("/PlayButton").Get<eng::Collider>()->WorldCenter();
    ASSERT_TRUE(CoinBoxOver(*pd, button));
    pd->TapAt(button);
    EXPECT_EQ(pd->tw.store.GetInt("CollectedCoin"), 0);
    EXPECT_TRUE(pd->RunUntil([&] { return pd->tw.world.sceneNumber() == 2; }, 60));
}

// An open panel takes the taps that land on its card: a coin box swimming
// beneath keeps its coins, and the play button beneath the shop starts no run.
TEST(PondPanelButtons, AnOpenPanelTakesTheTapsThatLandOnIt) {
    struct Case {
        const char* panel;
        Vec2 at;  // a bare spot of the open panel
    };
    for (const Case& c : {Case{"shop", {-2.0f, 3.2f}}, Case{"character menu", {-2.5f, 0.0f}},
                          Case{"credits", {-1.5f, 1.0f}}, Case{"keypad", {-1.75f, -1.2f}}}) {
        SCOPED_TRACE(c.panel);
        auto pd = CoinsWaiting();
        std::string panel = c.panel;
        if (panel == "character menu") {
            pd->TapObject(pd->Find("/CharacterButton"));
        } else {
            MenuDown(*pd);
            pd->TapObject(pd->Find(panel == "shop" ? "/TopRight/Menu/Shop" : panel == "credits" ? "/TopRight/Menu/Credits" : "/TopRight/Menu/Gift"));
        }
        pd->tw.RunSeconds(2.0);  // the panel has come down
        ASSERT_TRUE(CoinBoxOver(*pd, c.at));
        pd->TapAt(c.at);
        EXPECT_EQ(pd->tw.store.GetInt("CollectedCoin"), 0);
        if (panel == "shop") {
            Vec2 play{0.0f, -4.55f};  // the play button's lower edge, below the shop's page button
            ASSERT_TRUE(pd->Find("/PlayButton").Get<eng::Collider>()->ContainsPoint(play));
            pd->TapAt(play);
            pd->tw.RunSeconds(0.5);
            EXPECT_EQ(pd->tw.world.sceneNumber(), 1);
        }
    }
}

// ---------------------------------------------------------------- the pan

struct Pan {
    std::unique_ptr<PondDriver> pd;
    Object& camera;
    game::SwipeManager& swipe;
    static constexpr float kPixelsPerUnit = 96.0f;  // 960 px over a view 10 units tall
    Vec2 finger{270.0f, 300.0f};

    explicit Pan(int kinds = 18)
        : pd(Pond(kinds)), camera(pd->Find("/Camera")), swipe(*camera.Get<game::SwipeManager>()) {}
    float ViewX() const { return camera.position().x; }
    void Pointer(Vec2 screen, bool tap) {
        eng::InputState in;
        in.tap = tap;
        in.held = true;
        in.pointer = screen;
        pd->tw.world.Frame(in, 0.0);
    }
    // Puts the finger down, moves it sideways by `units` of the screen over ten
    // frames, holds it still for a second and lets go; returns the largest and
    // smallest view x seen on the way.
    std::pair<float, float> Drag(float units) {
        float hi = ViewX(), lo = ViewX();
        Pointer(finger, true);
        for (int i = 1; i <= 70; ++i) {
            Pointer({finger.x + units * kPixelsPerUnit * float(std::min(i, 10)) / 10.0f, finger.y}, false);
            hi = std::max(hi, ViewX());
            lo = std::min(lo, ViewX());
        }
        pd->tw.Run(1);
        return {hi, lo};
    }
};

TEST(PondPan, OnlyACrowdedPondPans) {
    for (int kinds : {17, 18}) {
        Pan pan(kinds);
        EXPECT_EQ(pan.swipe.enabled, kinds > 17);
        pan.Drag(-1.5f);
        EXPECT_EQ(pan.ViewX() > 1.0f, kinds > 17) << kinds;
        if (kinds == 17) {
            EXPECT_EQ(pan.ViewX(), 0.0f);
        }
    }
}

TEST(PondPan, FollowsTheFingerOneToOneBetweenTheLimits) {
    Pan pan;
    pan.Drag(-1.5f);  // finger to the left: the view moves right by as much
    EXPECT_NEAR(pan.ViewX(), 1.5f, 0.02f);
    EXPECT_EQ(pan.camera.position().z, -10.0f);
    pan.pd->tw.Run(60);  // let go: it stays where the drag left it
    EXPECT_NEAR(pan.ViewX(), 1.5f, 0.02f);
    pan.Drag(0.5f);
    EXPECT_NEAR(pan.ViewX(), 1.0f, 0.02f);
    // The info panel rides along with the view.
    EXPECT_NEAR(pan.pd->Find("/Camera/InfoPanel").position().x, pan.ViewX(), 1e-4f);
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

TEST(PondPan, AnOpenPanelPullsTheViewHome) {
    Pan pan;
    pan.Drag(-2.0f);
    MenuDown(*pan.pd);
    pan.pd->TapObject(pan.pd->Find("/TopRight/Menu/Shop"));
    EXPECT_TRUE(pan.swipe.backToOri);
    pan.Drag(-0.5f);  // dragging does not move it
    EXPECT_NEAR(pan.ViewX(), 0.0f, 0.02f);
    // The closing tap is a touch at home, so the view stays there.
    pan.pd->TapObject(pan.pd->Find("/Shop/Close"));
    EXPECT_FALSE(pan.swipe.backToOri);
    pan.pd->tw.Run(90);
    EXPECT_NEAR(pan.ViewX(), 0.0f, 0.02f);
}

TEST(PondPan, ClearedWithoutATouchTheViewGoesBackToWhereTheDragLeftIt) {
    Pan pan;
    pan.Drag(-2.0f);
    pan.swipe.backToOri = true;  // as a feeding's end clears it, with no tap
    pan.pd->tw.Run(90);
    EXPECT_NEAR(pan.ViewX(), 0.0f, 0.02f);
    pan.swipe.backToOri = false;
    pan.pd->tw.Run(90);
    EXPECT_NEAR(pan.ViewX(), 2.0f, 0.02f);
}

TEST(PondPan, AWishOnALimitExactlyMovesNothing) {
    Pan pan;  // no touch yet: the wish is 0 - 0, the lower limit itself
    pan.camera.SetLocalPosition(eng::Vec3{1.0f, 0.0f, -10.0f});
    pan.pd->tw.Run(30);
    EXPECT_EQ(pan.ViewX(), 1.0f);
    pan.swipe.reset = true;  // pinned just inside the lower limit
    pan.pd->tw.Run(120);
    EXPECT_NEAR(pan.ViewX(), 0.1f, 0.01f);
}

// ---------------------------------------------------------------- coin boxes

// Taps a coin box where no other box lies in front of it (boxes ride on
// tadpoles that swim about and may overlap).
void TapBox(PondDriver& pd, const Object& box) {
    const eng::Collider& c = *box.Get<eng::Collider>();
    Vec2 centre = c.WorldCenter();
    float r = c.WorldRadius() * 0.9f;
    for (Vec2 d : {Vec2{0, 0}, Vec2{r, 0}, Vec2{-r, 0}, Vec2{0, r}, Vec2{0, -r}, Vec2{r, r} * 0.7f, Vec2{-r, r} * 0.7f,
                   Vec2{r, -r} * 0.7f, Vec2{-r, -r} * 0.7f}) {
        if (pd.tw.world.PointTest(centre + d) == &c) {
            pd.TapAt(centre + d);
            return;
        }
    }
    ADD_FAILURE() << box.name << " is covered";
}

// A pond at feeding time whose reward is still waiting.
std::unique_ptr<PondDriver> FeedingTime(int kinds, int32_t coins) {
    auto pd = std::make_unique<PondDriver>();
    pd->SaveKinds(kinds);
    for (auto [key, value] : {std::pair{"Mission", 4}, {"CoinCount", coins}, {"CollectedCoin", 0}})
        pd->tw.store.SetInt(key, value);
    pd->Load();
    pd->PageAllComments();
    return pd;
}

TEST(PondCoinBoxes, FirstTapPaysTheWholeRewardAndTheCounterRisesFiftyPerBox) {
    struct Case {
        int tadpoles;
        const char* counterAtEnd;
    };
    for (Case c : {Case{6, "400"}, Case{14, "700"}}) {
        auto pd = FeedingTime(c.tadpoles, 100);
        eng::Store& saved = pd->tw.store;
        ASSERT_TRUE(pd->pond->hungry);
        EXPECT_EQ(saved.GetInt("CoinCollectAmount"), 50 * c.tadpoles);
        std::vector<Object*> boxes;
        for (auto& f : pd->pond->commentBoxes)
            if (f->object().activeSelf()) boxes.push_back(&f->object());
        ASSERT_EQ(boxes.size(), size_t(std::min(c.tadpoles, 12)));
        std::string before = Text(*pd, "/Hud/CoinText");
        for (size_t i = 0; i < boxes.size(); ++i) {
            auto& sound = *boxes[i]->Get<eng::AudioSource>();
            uint64_t plays = sound.playSerial;
            TapBox(*pd, *boxes[i]);
            EXPECT_EQ(sound.playSerial, plays + 1);
            // Every tadpole's share at the first tap, nothing more after it.
            EXPECT_EQ(saved.GetInt("CoinCount"), 100 + 50 * c.tadpoles) << c.tadpoles << " tadpoles, box " << i;
            EXPECT_EQ(saved.GetInt("CollectedCoin"), 1);
            pd->tw.Run(4);
        }
        EXPECT_EQ(Text(*pd, "/Hud/CoinText"), before);  // the first jump comes 1.5 s after its tap
        pd->tw.RunSeconds(1.7);
        EXPECT_EQ(Text(*pd, "/Hud/CoinText"), c.counterAtEnd);
        if (c.tadpoles <= 12) {
            EXPECT_EQ(c.counterAtEnd, std::to_string(saved.GetInt("CoinCount")));
        }
        for (Object* box : boxes) EXPECT_FALSE(box->activeSelf());
    }
}

TEST(PondCoinBoxes, CoinsFlyToTheCounterAndTheBoxShrinksAway) {
    auto pd = FeedingTime(1, 0);
    Object& box = pd->Find("/CoinBox00");
    ASSERT_TRUE(box.activeSelf());
    std::vector<Object*> coins(box.children().begin(), box.children().end());
    float font = pd->Find("/Hud/CoinText").Get<eng::TextLabel>()->fontSize;
    pd->TapObject(box);
    pd->tw.Run(2);
    EXPECT_TRUE(coins.front()->activeSelf());
    EXPECT_EQ(coins.front()->parent(), nullptr);  // free of the box, flying in world space
    eng::Affine m = coins.front()->WorldMatrix();
    EXPECT_NEAR(std::sqrt(m.a * m.a + m.b * m.b), 0.8f, 1e-4f) << "as large as in the box, not the tadpole's size";
    pd->tw.RunSeconds(1.0);
    EXPECT_LT(box.localScale().x, 0.01f);
    EXPECT_LT(box.localScale().y, 0.0f);
    pd->tw.RunSeconds(0.52);
    EXPECT_EQ(pd->Find("/Hud/CoinText").Get<eng::TextLabel>()->fontSize, font + 8.0f);  // the pulse
    pd->tw.RunSeconds(2.0);
    EXPECT_EQ(pd->Find("/Hud/CoinText").Get<eng::TextLabel>()->fontSize, font);
    for (Object* coin : coins) EXPECT_FALSE(coin->activeSelf());  // all arrived
}

TEST(PondCoinBoxes, ASecondTapOnAShrinkingBoxOnlyPlaysItsSound) {
    auto pd = FeedingTime(2, 0);
    Object& box = pd->Find("/CoinBox00");
    auto& sound = *box.Get<eng::AudioSource>();
    pd->TapObject(box);
    pd->tw.Run(1);
    uint64_t plays = sound.playSerial;
    pd->TapObject(box);
    EXPECT_EQ(sound.playSerial, plays + 1);
    pd->tw.RunSeconds(2.0);
    EXPECT_EQ(Text(*pd, "/Hud/CoinText"), "50");
}

// ---------------------------------------------------------------- gift keypad

// The shipped gift code, entered by the digits on the keys: 3 1 4 1 5 9.
constexpr const char* kGiftDigits = "314159";

struct Keypad {
    std::unique_ptr<PondDriver> pd;
    eng::ObjectLink pad;  // reads empty once the keypad has removed itself

    explicit Keypad(bool hadGift) : pd(Pond(1, {{"CoinCount", 120}})) {
        if (hadGift) pd->tw.store.SetInt("FreeGems", 1);
        Open();
    }
    void Open() {
        MenuDown(*pd);
        pd->TapObject(pd->Find("/TopRight/Menu/Gift"));
        pad = pd->pond->np;
    }
    void Press(char digit) {
        pd->TapObject(*pad->Find(std::string("Key") + digit));
        pd->tw.Run(2);
    }
    void PressAll(const std::string& digits) {
        for (char d : digits) Press(d);
    }
    bool Lit(char digit) const { return pad->Find(std::string("Key") + digit)->Get<eng::Sprite>()->color == eng::Color{}; }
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
        ASSERT_TRUE(kp.pad);
        EXPECT_EQ(kp.pad->position().xy(), (Vec2{-0.01f, -4.06f}));
        kp.PressAll(c.digits);
        const char* what = c.digits;
        eng::Store& saved = kp.pd->tw.store;
        EXPECT_EQ(saved.GetInt("CoinCount"), c.gift ? 3120 : 120) << what;
        EXPECT_EQ(saved.Has("FreeGems"), c.gift || c.hadGift) << what;
        EXPECT_EQ(kp.pd->Find("/TopRight/Menu/Gift").activeSelf(), !c.gift) << what;
        if (c.gift) {
            EXPECT_EQ(Text(*kp.pd, "/Hud/CoinText"), "3120");
        }
        EXPECT_TRUE(kp.Lit(c.digits[0])) << "pressed keys light up";
        // Nothing given: the title says why, and the pad shakes until it goes.
        const char* title = c.gift ? "Gift code" : c.hadGift ? "Already used" : "Wrong code";
        EXPECT_EQ(kp.pad->Find("Title")->Get<eng::TextLabel>()->text, title) << what;
        kp.pd->tw.Run(3);
        EXPECT_EQ(kp.pad->position().x == -0.01f, c.gift) << what;
        kp.pd->tw.RunSeconds(0.3 - 3.0 / 60.0);
        EXPECT_TRUE(kp.pad) << what;
        kp.pd->tw.RunSeconds(0.1);
        EXPECT_FALSE(kp.pad) << what;
    }
}

// The tadpole taps a panel turned off come back once it is gone: after a
// purchase closes the shop and after the keypad removes itself, a tapped
// tadpole opens the info panel.
TEST(PondTadpoleTaps, ComeBackAfterAPurchaseAndAfterTheKeypadClosesItself) {
    auto tappable = [](PondDriver& pd, const char* what) {
        EXPECT_FALSE(pd.pond->disableClickOnTad) << what;
        EXPECT_TRUE(pd.pond->boxOfClones[0]->enabled) << what;
        pd.TapObject(*pd.pond->tadpoleClones[0]);
        EXPECT_TRUE(pd.Find("/Camera/InfoPanel").Get<game::ClickOnTadpole>()->infoOut) << what;
    };
    Shop shop;
    shop.pd->tw.store.SetInt("CoinCount", 3000);
    ASSERT_FALSE(shop.pd->pond->boxOfClones[0]->enabled);
    shop.Press("Turtles/Buy1");
    shop.pd->TapObject(shop.pd->Find("/Shop/Confirmation/Yes"));
    ASSERT_FALSE(shop.pd->Find("/Shop").activeSelf());
    tappable(*shop.pd, "after a purchase");

    Keypad kp(false);
    ASSERT_FALSE(kp.pd->pond->boxOfClones[0]->enabled);
    kp.PressAll("111111");
    kp.pd->tw.RunSeconds(0.45);
    ASSERT_FALSE(kp.pad);
    tappable(*kp.pd, "after the keypad went");
}

// A keypad still open in front of the shop keeps the taps off after a
// purchase, until it closes itself too.
TEST(PondTadpoleTaps, StayOffWhileAnotherPanelThatTurnedThemOffIsOpen) {
    Keypad kp(false);
    PondDriver& pd = *kp.pd;
    pd.tw.store.SetInt("CoinCount", 3000);
    kp.PressAll("11111");
    MenuDown(pd);
    pd.TapObject(pd.Find("/TopRight/Menu/Shop"));
    ASSERT_TRUE(pd.Find("/Shop").activeSelf());
    pd.TapObject(pd.Find("/Shop/Window/Strip/Turtles/Buy1"));
    // The left end of "Yes", clear of the keypad's keys.
    Vec2 yes = pd.Find("/Shop/Confirmation/Yes").Get<eng::Collider>()->WorldCenter() - Vec2{1.0f, 0.0f};
    ASSERT_FALSE(CoveredWithin(*kp.pad, yes));
    pd.TapAt(yes);
    ASSERT_FALSE(pd.Find("/Shop").activeSelf());
    pd.tw.Run(1);
    EXPECT_TRUE(pd.pond->disableClickOnTad);
    EXPECT_FALSE(pd.pond->boxOfClones[0]->enabled);
    kp.Press('1');
    pd.tw.RunSeconds(0.45);
    ASSERT_FALSE(kp.pad);
    EXPECT_FALSE(pd.pond->disableClickOnTad);
    EXPECT_TRUE(pd.pond->boxOfClones[0]->enabled);
}

TEST(PondKeypad, TheGiftCodeAgainOnTheSameSaveAddsNothing) {
    Keypad kp(false);
    kp.PressAll(kGiftDigits);
    kp.pd->tw.RunSeconds(0.5);
    EXPECT_EQ(kp.pd->tw.store.GetInt("CoinCount"), 3120);
    kp.pd->Find("/TopRight/Menu/Gift").SetActive(true);  // even if the button were there again
    kp.pd->tw.RunSeconds(1.0);
    kp.Open();
    ASSERT_TRUE(kp.pad);
    kp.PressAll(kGiftDigits);
    kp.pd->tw.RunSeconds(0.5);
    EXPECT_EQ(kp.pd->tw.store.GetInt("CoinCount"), 3120);
}

TEST(PondKeypad, ASeventhPressAndOtherTapsChangeNothing) {
    Keypad kp(false);
    kp.pd->TapAt(kp.pad->Find("Panel")->position().xy() + Vec2{0.0f, -2.0f});  // between the keys: not a key
    kp.PressAll("31415");
    game::NumPad& pad = *kp.pad->Get<game::NumPad>();
    EXPECT_EQ(pad.inputCount, 5);
    EXPECT_EQ(pad.correctCode, 5);
    kp.Press('2');  // wrong sixth press
    kp.Press('9');  // a seventh within the 0.4 s
    EXPECT_EQ(pad.inputCount, 6);
    EXPECT_EQ(pad.correctCode, 5);
    EXPECT_FALSE(kp.Lit('9'));
    kp.pd->tw.RunSeconds(0.5);
    EXPECT_FALSE(kp.pad);
    EXPECT_EQ(kp.pd->tw.store.GetInt("CoinCount"), 120);
    EXPECT_FALSE(kp.pd->tw.store.Has("FreeGems"));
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
    auto run = testing_support::StartRun({{"Mission", 9}});
    game::ManagerGame& m = *run->man;
    m.starPos = 100;  // no revive offer
    run->Lose();
    ASSERT_TRUE(run->RunUntil([&] { return m.goDown == 2; }, 120));
    run->tw.RunSeconds(1.0);
    run->TapObject(*run->tw.world.FindPath("/EndWindow/Characters"));
    EXPECT_TRUE(run->tw.shared.characterMenuDown);
    ASSERT_EQ(run->tw.world.sceneNumber(), 1);
    run->tw.Run(1);
    Object& menu = *run->tw.world.FindPath("/CharacterMenu");
    EXPECT_TRUE(menu.activeSelf());
    ASSERT_TRUE(run->RunUntil([&] { return !run->tw.shared.characterMenuDown; }, 300));
    EXPECT_NEAR(menu.position().y, 2.58f, 0.1f);
}

}  // namespace
