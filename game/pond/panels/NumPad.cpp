#include "game/pond/panels/NumPad.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/pond/panels/GiftCode.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"

namespace game {

namespace {
constexpr int32_t kPresses = 6;
constexpr int32_t kGift = 3000;
constexpr double kCloseDelay = 0.4;
}  // namespace

// The code is read when the keypad opens; a broken setting is logged and then
// no press sequence can match, so nobody is paid by mistake.
void NumPad::Setup() {
    std::string error;
    code_ = ReadGiftCode(world().content(), &error);
    if (!code_) Log(error);
}

void NumPad::Step() {
    eng::Object* key = world().TappedObject();
    // Presses after the sixth (while the keypad waits to go) count for nothing.
    if (key != nullptr && IsKeyTag(key->tag) && inputCount < kPresses) {
        if (code_ && (*code_)[size_t(inputCount)] == key->tag) ++correctCode;
        ++inputCount;
        if (auto* face = key->Get<eng::Sprite>()) face->color = {1, 1, 1, 1};
    }
    if (shaking_ >= 0.0f) {
        shaking_ += dt();
        object().SetLocalPosition(rest_ + eng::Vec3{0.08f * std::sin(shaking_ * 55.0f), 0.0f, 0.0f});
    }
    if (inputCount != kPresses) return;
    eng::Store& saved = store();
    if (correctCode == kPresses && !saved.Has(keys::FreeGems)) {
        saved.SetInt(keys::FreeGems, 1);
        int32_t coins = AddToKey(saved, keys::CoinCount, kGift);
        if (coinText) coinText->text = std::to_string(coins);
        if (freeBtton) freeBtton->SetActive(false);
    } else if (!closing_) {
        SayNoGift(correctCode == kPresses);
    }
    if (!closing_) {
        closing_ = true;
        StartRoutine(Delay());
    }
}

// The keypad's title tells the player the presses gave nothing, and the pad
// shakes until it goes (its closing delay is not lengthened).
void NumPad::SayNoGift(bool codeWasRight) {
    if (eng::Object* title = object().Find("Title"))
        if (auto* label = title->Get<eng::TextLabel>()) {
            label->text = codeWasRight ? "Already used" : "Wrong code";
            label->color = {0.62f, 0.12f, 0.12f, 1.0f};
        }
    rest_ = object().localPosition();
    shaking_ = 0.0f;
}

eng::Routine NumPad::Delay() {
    co_await eng::Wait(kCloseDelay);
    world().Remove(object());
}

void RegisterNumPad() {
    eng::Registry::Define<NumPad>("NumPad")
        .Field("inputCount", &NumPad::inputCount)
        .Field("correctCode", &NumPad::correctCode)
        .Field("coinText", &NumPad::coinText)
        .Field("freeBtton", &NumPad::freeBtton);
}

}  // namespace game
