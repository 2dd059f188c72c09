// The pond shop: the turtle purchase request, the purchase, and the coral packs.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/pond/CollectionCodes.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/StoreDetails.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/shell/PriceColours.h"

namespace game {

namespace {
const eng::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void PondManager::PurchaseRequest(eng::Object& tapped) {
    if (store().GetInt(keys::CoinCount) < turtlePrice) {
        for (auto& tag : turtlePriceTag) {
            if (!tag) continue;
            if (!(tag->color == kPriceRedOnLight)) priceColour_ = tag->color;
            tag->color = kPriceRedOnLight;
        }
        return;
    }
    auto* details = tapped.Get<StoreDetails>();
    if (details == nullptr) return;
    size_t i = size_t(details->index);
    if (details->index >= 0 && i < turtles.size() && turtles[i] && turtles[i]->object().activeSelf()) {
        Trace("You already bought this turtle.");
        // Said on screen too: the box with only its "OK".
        Ask(details->detailName + " already lives in your pond.", false);
        return;
    }
    storeBuyCode = details->code;
    Ask("Buy " + details->detailName + "?", true);
}

// The confirmation box with a question (Yes and No) or a statement (OK only).
void PondManager::Ask(const std::string& text, bool question) {
    Show(confirmation, true);
    if (confirmText) confirmText->text = text;
    if (confirmation) {
        if (eng::Object* yes = confirmation->Find("Yes")) yes->SetActive(question);
        if (eng::Object* no = confirmation->Find("No/Label"))
            if (auto* label = no->Get<eng::TextLabel>()) label->text = question ? "No" : "OK";
    }
    BuyButtons(false);
}

// Prices turned red by a purchase the coins did not reach show their own colour
// again when the shop opens anew.
void PondManager::RestorePriceColours() {
    if (!priceColour_) return;
    for (auto& tag : turtlePriceTag)
        if (tag) tag->color = *priceColour_;
}

void PondManager::TapBuy(eng::Object&) {
    eng::Store& saved = store();
    if (saved.GetInt(keys::CoinCount) < turtlePrice) return;
    Show(confirmation, false);
    BuyButtons(true);
    BackToOrigin(false);
    Show(storee, false);
    tapsOwed_ = true;  // the shop that turned the tadpole taps off is gone

    int32_t coins = AddToKey(saved, keys::CoinCount, -int64_t(turtlePrice));
    if (coinText) coinText->text = std::to_string(coins);
    AddToKey(saved, keys::TurtleCode, storeBuyCode);
    SharedState& shared = Shared(world());
    ++shared.turtleNum;
    shared.sendTurtleCount = true;

    // The last price holds once every turtle is owned.
    if (shared.turtleNum < 8) turtlePrice = TurtlePriceFor(shared.turtleNum);
    WritePriceTags();

    int n = codes::TurtleOfCode(storeBuyCode);
    if (bool* flag = shared.TurtleFlag(n)) {
        *flag = true;
        ShowTurtle(n);
    }
}

void PondManager::TapNoBuy(eng::Object&) {
    Show(confirmation, false);
    BuyButtons(true);
}

void PondManager::TapBasic(eng::Object&) { CoralPack(50); }

void PondManager::TapPremium(eng::Object&) { CoralPack(200); }

void PondManager::CoralPack(int32_t price) {
    eng::Store& saved = store();
    if (saved.GetInt(keys::CoinCount) < price) return;
    int32_t coral = AddToKey(saved, keys::CoralCount, 100);
    int32_t coins = AddToKey(saved, keys::CoinCount, -int64_t(price));
    if (coralText) coralText->text = std::to_string(coral);
    if (coinText) coinText->text = std::to_string(coins);
    // Coral is shown and bought, but nothing spends it.
    if (hungerEnds <= totalSec && coral >= amountToFeed && coralText) coralText->color = kWhite;
}

}  // namespace game
