/*
 * Keeps a coin box on its owner and turns a tap into a saved payment and a show on screen. OnTap
 * pays the whole reward into the store at once, guarded by keys::CollectedCoin, and then starts
 * CoinExpand. That routine raises the shared coinCounttt later, one box at a time, while Step
 * shrinks the box.
 */
#include "game/pond/panels/Follow.h"

#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/run/actors/GoToCoinText.h"

namespace game {

namespace {
constexpr eng::Vec2 kShrunk{0.001f, -0.1f};
constexpr float kShrinkRate = 8.0f;
constexpr double kUntilJump = 1.5;
constexpr double kPulse = 0.1;
constexpr float kPulseSize = 8.0f;
// Added to the counter on screen for each box; the saved coins do not depend on it.
constexpr int32_t kPerBox = 50;
}  // namespace

void Follow::Setup() { au = eng::Link<eng::AudioSource>(object().Get<eng::AudioSource>()); }

void Follow::Step() {
    if (owner) object().SetPosition(owner->position());
    if (collected) {
        eng::Vec2 scale = eng::Approach(object().localScale().xy(), kShrunk, kShrinkRate, dt());
        object().SetLocalScale(eng::Vec3{scale.x, scale.y, 0.0f});
    }
}

void Follow::OnTap() {
    eng::Store& saved = store();
    if (saved.GetInt(keys::CollectedCoin) == 0) {
        // Copied before the payment, so the display starts from the old total. With 200 coins and
        // a reward of 150, the store goes to 350 at once and three boxes lift the counter to 250,
        // 300 and 350.
        Shared(world()).coinCounttt = saved.GetInt(keys::CoinCount);
        saved.SetInt(keys::CollectedCoin, 1);
        AddToKey(saved, keys::CoinCount, saved.GetInt(keys::CoinCollectAmount));
    }
    // A box already shrinking plays only its sound: a second show would lift
    // the counter on screen past the saved coins.
    if (!Shared(world()).coinLerping && !collected) {
        collected = true;
        StartRoutine(CoinExpand());
        for (size_t i = 0; i < coins.size(); ++i) {
            if (!coins[i]) continue;
            // Keeping the world scale: the tadpoles are drawn small, the coins are not.
            coins[i]->SetParent(owner.get());
            coins[i]->SetLocalPosition(eng::Vec3{});
            // coinsScript may be shorter than coins, so the index is checked first.
            if (i < coinsScript.size() && coinsScript[i]) coinsScript[i]->reset = true;
        }
        if (!coins.empty() && coins.front()) coins.front()->SetActive(true);
    }
    if (au) au->Play();
}

eng::Routine Follow::CoinExpand() {
    co_await eng::Wait(kUntilJump);
    // A reference read after the wait, so boxes tapped close together each add to the latest
    // value.
    int32_t& counter = Shared(world()).coinCounttt;
    counter = SaturatingAdd(counter, kPerBox);
    if (coinText) {
        coinText->fontSize += kPulseSize;
        coinText->text = std::to_string(counter);
    }
    co_await eng::Wait(kPulse);
    // Takes off the same amount instead of setting a fixed size, so overlapping pulses still end
    // at the original size.
    if (coinText) coinText->fontSize -= kPulseSize;
    object().SetActive(false);
    Shared(world()).coinLerping = false;
}

void RegisterFollow() {
    eng::Registry::Define<Follow>("Follow")
        .Field("owner", &Follow::owner)
        .Field("collected", &Follow::collected)
        .Field("coinText", &Follow::coinText)
        .Field("coins", &Follow::coins)
        .Field("coinsScript", &Follow::coinsScript)
        .Field("au", &Follow::au);
}

}  // namespace game
