// The pond's frame loop through the real scene: comments hold every tap, the
// tag table's panels exclude each other, the shop sells turtles and coral, and
// the back key offers to leave.
#include <gtest/gtest.h>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/ClickOnTadpole.h"
#include "game/pond/panels/PageManager.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/shell/Preloader.h"
#include "game/shell/PriceColours.h"
#include "tests/support/PondDriver.h"

namespace {

using testing_support::PondDriver;
using testing_support::StartPond;

const std::string& Text(const PondDriver& pd, const std::string& path) {
    return pd.Find(path).Get<eng::TextLabel>()->text;
}

// A settled pond: past the tutorial, no comments, no feeding due.
std::unique_ptr<PondDriver> Settled(std::initializer_list<std::pair<const char*, int32_t>> extra = {}) {
    auto pd = std::make_unique<PondDriver>();
    pd->tw.store.SetInt("Mission", 9);
    for (auto& [k, v] : extra) pd->tw.store.SetInt(k, v);
    pd->Load();
    return pd;
}

// Opens the drop-down menu and waits until it is down.
void MenuDown(PondDriver& pd) {
    pd.TapObject(pd.Find("/TopRight/Menu/Button"));
    ASSERT_TRUE(pd.RunUntil([&] { return !pd.pond->menuDown; }));
}

TEST(PondFrame, ACommentOnScreenTakesEveryTap) {
    auto pd = StartPond({});  // the welcome: five comments
    eng::Object& text = pd->Find("/CommentBox/Text");
    ASSERT_TRUE(pd->RunUntil([&] { return text.activeInHierarchy(); }));
    EXPECT_EQ(text.Get<eng::TextLabel>()->text, "Hi there, welcome to Mirefen!");
    // A tap on the menu button pages instead, and drops no touch marker.
    pd->TapObject(pd->Find("/TopRight/Menu/Button"));
    EXPECT_FALSE(pd->pond->menuDown);
    EXPECT_EQ(text.Get<eng::TextLabel>()->text, "Here's your pond.");
    pd->tw.RunSeconds(0.2);
    EXPECT_FALSE(pd->Find("/TouchHitBox").activeSelf());
    for (int i = 0; i < 4; ++i) pd->TapAt({0, 0});
    EXPECT_FALSE(text.activeSelf());
    EXPECT_TRUE(pd->pond->moveDownFrog);
    ASSERT_TRUE(pd->RunUntil([&] { return !pd->Find("/Frog").activeSelf(); }));
    // Now the buttons answer again, and a tap drops the marker 0.1 s later.
    pd->TapObject(pd->Find("/TopRight/Menu/Button"));
    EXPECT_TRUE(pd->pond->menuDown);
    pd->tw.RunSeconds(0.12);
    EXPECT_TRUE(pd->Find("/TouchHitBox").activeSelf());
}

TEST(PondFrame, MenuButtonTagNamesTheNextMoveOnlyAfterArrival) {
    auto pd = Settled();
    eng::Object& button = pd->Find("/TopRight/Menu/Button");
    pd->TapObject(button);
    EXPECT_TRUE(pd->Find("/TopRight/Menu/Button/Close").activeSelf());
    pd->tw.Run(10);
    EXPECT_EQ(button.tag, "MenuDown");
    ASSERT_TRUE(pd->RunUntil([&] { return button.tag == "MenuUp"; }));
    EXPECT_LT(std::abs(pd->Find("/TopRight/Menu").position().y - 3.3f), 0.05f);
    pd->TapObject(button);
    ASSERT_TRUE(pd->RunUntil([&] { return button.tag == "MenuDown"; }));
    EXPECT_FALSE(pd->Find("/TopRight/Menu/Button/Close").activeSelf());
}

TEST(PondFrame, OpenPanelsRefuseTheOtherPanels) {
    auto pd = Settled();
    MenuDown(*pd);
    pd->TapObject(pd->Find("/TopRight/Menu/Shop"));
    ASSERT_TRUE(pd->Find("/Shop").activeSelf());
    EXPECT_TRUE(pd->pond->disableClickOnTad);
    EXPECT_FALSE(pd->pond->boxOfClones[0]->enabled);
    EXPECT_TRUE(pd->pond->swipeMan->backToOri);
    // With the shop open, every other panel is refused.
    game::PondManager& pond = *pd->pond;
    eng::Object& place = pd->Find("/ChoosePlaceButton");
    place.SetActive(true);
    place.tag = "ChoosePlace";
    for (const char* tag : {"CharacterMenu", "CreditDown", "ChoosePlace", "FeedButton"}) {
        // A stand-in button with the tag, in front of the shop.
        eng::Object& b = pd->tw.world.CreateObject(std::string("Probe") + tag);
        b.tag = tag;
        b.SetLayer(1000);
        b.SetPosition(eng::Vec2{0.0f, -4.6f});
        b.Add<eng::Collider>().radius = 0.2f;
        pd->TapObject(b);
        pd->tw.world.Remove(b);
        pd->tw.Run(1);
    }
    EXPECT_FALSE(pd->Find("/CharacterMenu").activeSelf());
    EXPECT_FALSE(pd->Find("/Credit").activeSelf());
    EXPECT_FALSE(pd->Find("/ChoosePlace").activeSelf());
    EXPECT_FALSE(pd->tw.shared.characterMenuDown);
    // Closing the shop lets them in again.
    pd->TapObject(pd->Find("/Shop/Close"));
    EXPECT_FALSE(pd->Find("/Shop").activeSelf());
    EXPECT_FALSE(pond.disableClickOnTad);
    EXPECT_TRUE(pond.boxOfClones[0]->enabled);
    pd->TapObject(pd->Find("/ChoosePlaceButton"));
    EXPECT_TRUE(pd->Find("/ChoosePlace").activeSelf());
    EXPECT_FALSE(pd->Find("/Shop").activeSelf());
}

TEST(PondFrame, CharacterMenuComesDownAndAChosenCharacterIsSaved) {
    auto pd = Settled({{"FreeTadCode", 21}, {"FreeTadLevelCode", 11}});
    pd->TapObject(pd->Find("/CharacterButton"));
    game::PondManager& pond = *pd->pond;
    EXPECT_TRUE(pd->tw.shared.characterMenuDown);
    ASSERT_TRUE(pd->RunUntil([&] { return !pd->tw.shared.characterMenuDown; }));
    EXPECT_TRUE(pd->Find("/CharacterMenu/Strip/Character25").activeSelf());  // page two shown on arrival
    eng::Object& two = pd->Find("/CharacterMenu/Strip/Character02");
    EXPECT_TRUE(two.Get<eng::Collider>()->enabled);
    EXPECT_FALSE(pd->Find("/CharacterMenu/Strip/Character03").Get<eng::Collider>()->enabled);
    pd->TapObject(two);
    EXPECT_EQ(pd->tw.store.GetInt("Index"), 2);
    pond.CloseCharacterMenu();
    ASSERT_TRUE(pd->RunUntil([&] { return !pd->Find("/CharacterMenu").activeSelf(); }));
    EXPECT_EQ(pond.pgMan->pageNum, 1);
    EXPECT_FALSE(pond.disableClickOnTad);
}

void OpenShop(PondDriver& pd) {
    MenuDown(pd);
    pd.TapObject(pd.Find("/TopRight/Menu/Shop"));
    ASSERT_TRUE(pd.Find("/Shop").activeSelf());
}

TEST(PondFrame, BuyingTheFirstTurtle) {
    auto pd = Settled({{"CoinCount", 3000}});
    EXPECT_EQ(pd->Find("/Shop/Window/Strip/Turtles/Buy1/Price").Get<eng::TextLabel>()->text, "     3000");
    OpenShop(*pd);
    pd->TapObject(pd->Find("/Shop/Window/Strip/Turtles/Buy1"));
    ASSERT_TRUE(pd->Find("/Shop/Confirmation").activeSelf());
    EXPECT_EQ(pd->Find("/Shop/Confirmation/Question").Get<eng::TextLabel>()->text, "Buy Pebble?");
    EXPECT_FALSE(pd->pond->boxOfProduct[0]->enabled);
    pd->TapObject(pd->Find("/Shop/Confirmation/Yes"));
    eng::Store& saved = pd->tw.store;
    EXPECT_EQ(saved.GetInt("CoinCount"), 0);
    EXPECT_EQ(saved.GetInt("TurtleCode"), 1);
    EXPECT_EQ(pd->pond->turtlePrice, 5000);
    EXPECT_EQ(pd->Find("/Shop/Window/Strip/Turtles/Buy2/Price").Get<eng::TextLabel>()->text, "     5000");
    EXPECT_EQ(pd->tw.shared.turtleNum, 1);
    EXPECT_TRUE(pd->tw.shared.turtle1);
    EXPECT_TRUE(pd->tw.shared.sendTurtleCount);
    EXPECT_TRUE(pd->Find("/Turtle1").activeSelf());
    EXPECT_TRUE(pd->Find("/Shop/Window/Strip/Turtles/Buy1/Owned").activeSelf());
    EXPECT_FALSE(pd->Find("/Shop").activeSelf());
    EXPECT_FALSE(pd->Find("/Shop/Confirmation").activeSelf());
}

TEST(PondFrame, TurtlePurchaseRefusals) {
    // Too few coins: the price labels turn red and nothing opens.
    auto poor = Settled({{"CoinCount", 2999}});
    OpenShop(*poor);
    poor->TapObject(poor->Find("/Shop/Window/Strip/Turtles/Buy1"));
    EXPECT_FALSE(poor->Find("/Shop/Confirmation").activeSelf());
    EXPECT_EQ(poor->Find("/Shop/Window/Strip/Turtles/Buy3/Price").Get<eng::TextLabel>()->color, game::kPriceRedOnLight);
    // Closed and opened again, the prices show their own colour.
    const eng::Color own = poor->Find("/Shop/Window/Strip/Corals/Basic/Price").Get<eng::TextLabel>()->color;
    poor->TapObject(poor->Find("/Shop/Close"));
    OpenShop(*poor);
    EXPECT_EQ(poor->Find("/Shop/Window/Strip/Turtles/Buy3/Price").Get<eng::TextLabel>()->color, own);

    // An owned turtle is not offered again.
    auto owner = std::make_unique<PondDriver>();
    owner->tw.store.SetInt("Mission", 9);
    owner->tw.store.SetInt("CoinCount", 9000);
    owner->tw.shared.turtle1 = true;
    owner->tw.shared.turtleNum = 1;
    owner->Load();
    EXPECT_EQ(owner->pond->turtlePrice, 5000);
    EXPECT_TRUE(owner->Find("/Turtle1").activeSelf());
    OpenShop(*owner);
    // Tapping it says so, in the box with only "OK".
    owner->TapObject(owner->Find("/Shop/Window/Strip/Turtles/Buy1"));
    ASSERT_TRUE(owner->Find("/Shop/Confirmation").activeSelf());
    EXPECT_EQ(Text(*owner, "/Shop/Confirmation/Question"), "Pebble already lives in your pond.");
    EXPECT_FALSE(owner->Find("/Shop/Confirmation/Yes").activeSelf());
    EXPECT_EQ(Text(*owner, "/Shop/Confirmation/No/Label"), "OK");
    EXPECT_EQ(owner->pond->storeBuyCode, 0);
    owner->TapObject(owner->Find("/Shop/Confirmation/No"));
    EXPECT_FALSE(owner->Find("/Shop/Confirmation").activeSelf());
    // "NoBuy" closes the question and gives the buttons back.
    owner->TapObject(owner->Find("/Shop/Window/Strip/Turtles/Buy2"));
    ASSERT_TRUE(owner->Find("/Shop/Confirmation").activeSelf());
    EXPECT_TRUE(owner->Find("/Shop/Confirmation/Yes").activeSelf());
    EXPECT_EQ(Text(*owner, "/Shop/Confirmation/No/Label"), "No");
    owner->TapObject(owner->Find("/Shop/Confirmation/No"));
    EXPECT_FALSE(owner->Find("/Shop/Confirmation").activeSelf());
    EXPECT_TRUE(owner->pond->boxOfProduct[1]->enabled);
    EXPECT_EQ(owner->tw.store.GetInt("CoinCount"), 9000);
}

TEST(PondFrame, TurtlePricesFollowTheOwnedCount) {
    const int32_t prices[] = {3000, 5000, 7000, 8000, 9000, 10000, 11000, 12000, 12000};
    for (int owned = 0; owned <= 8; ++owned) EXPECT_EQ(game::PondManager::TurtlePriceFor(owned), prices[owned]);
}

TEST(PondFrame, BackKeyOffersToLeaveAndClosesPanels) {
    auto pd = Settled();
    OpenShop(*pd);
    eng::InputState back;
    back.back = true;
    pd->tw.world.Frame(back, 0.0);
    EXPECT_TRUE(pd->Find("/ExitGame").activeSelf());
    EXPECT_TRUE(pd->Find("/ExitGameBg").activeSelf());
    EXPECT_FALSE(pd->Find("/Shop").activeSelf());
    EXPECT_FALSE(pd->pond->disableClickOnTad);
    EXPECT_TRUE(pd->pond->boxOfClones[0]->enabled);
    EXPECT_TRUE(pd->pond->characterMenuUp);
    pd->TapObject(pd->Find("/ExitGame/No"));
    EXPECT_FALSE(pd->Find("/ExitGame").activeSelf());
    EXPECT_FALSE(pd->pond->swipeMan->backToOri);
    EXPECT_FALSE(pd->tw.world.quitRequested());
    pd->tw.world.Frame(back, 0.0);
    pd->TapObject(pd->Find("/ExitGame/Yes"));
    EXPECT_TRUE(pd->tw.world.quitRequested());
}

TEST(PondFrame, CoralPacksNeedTheirPrice) {
    auto pd = Settled({{"CoinCount", 220}});
    OpenShop(*pd);
    game::PondManager& pond = *pd->pond;
    eng::Object& strip = pd->Find("/Shop/Window/Strip");
    strip.SetLocalPosition(eng::Vec2{2.27f, -0.15f});  // the coral page
    pd->tw.Run(1);
    pd->TapObject(pd->Find("/Shop/Window/Strip/Corals/Premium"));
    pd->TapObject(pd->Find("/Shop/Window/Strip/Corals/Premium"));
    EXPECT_EQ(pd->tw.store.GetInt("CoinCount"), 20);
    EXPECT_EQ(pd->tw.store.GetInt("CoralCount"), 100);
    pd->TapObject(pd->Find("/Shop/Window/Strip/Corals/Basic"));
    EXPECT_EQ(pd->tw.store.GetInt("CoinCount"), 20);
    EXPECT_EQ(pd->Find("/Hud/CoralText").Get<eng::TextLabel>()->text, "100");
    (void)pond;
}

TEST(PondFrame, GiftButtonOpensTheKeypadOnlyWithNothingElseOpen) {
    auto pd = Settled();
    MenuDown(*pd);
    pd->TapObject(pd->Find("/TopRight/Menu/Gift"));
    ASSERT_TRUE(pd->pond->np);
    EXPECT_TRUE(pd->pond->disableClickOnTad);
    EXPECT_FALSE(pd->pond->boxOfClones[0]->enabled);
    pd->TapObject(*pd->pond->np->Find("Close"));
    pd->tw.Run(1);
    EXPECT_FALSE(pd->pond->np);
    EXPECT_TRUE(pd->pond->boxOfClones[0]->enabled);

    auto busy = Settled();
    OpenShop(*busy);
    busy->pond->ShowNumPad();
    EXPECT_FALSE(busy->pond->np);
}

}  // namespace
