#include "app/Autoplay.h"

#include <cmath>

#include "app/BotFind.h"
#include "app/BotTaps.h"
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/progress/Keys.h"
#include "game/run/CaughtTadpole.h"
#include "game/run/ManagerGame.h"
#include "game/run/SpottedTadpole.h"
#include "game/run/actors/AttachRocket.h"
#include "game/shell/Retry.h"

namespace {

using eng::Object;
using eng::Vec2;

// Does a launch from `from` along `dir` pass through the orbit trigger of `orbit`?
bool PointsAt(Vec2 from, Vec2 dir, const Object& orbit) {
    const auto* trigger = orbit.Get<eng::Collider>();
    if (trigger == nullptr || !trigger->enabled) return false;
    Vec2 to = trigger->WorldCenter() - from;
    float along = to.x * dir.x + to.y * dir.y;
    if (along <= 0.0f) return false;
    float across = std::fabs(to.x * dir.y - to.y * dir.x);
    return across < trigger->WorldRadius() * 0.55f;
}

}  // namespace

bool Autoplay::TapObject(eng::World& world, const Object* target, eng::InputState& input) {
    if (target == nullptr) return false;
    const auto* col = target->Get<eng::Collider>();
    bot::TapAt(world, col != nullptr ? col->WorldCenter() : target->position().xy(), input);
    cooldown_ = 12;
    return true;
}

void Autoplay::TapEmpty(eng::World& world, eng::InputState& input) {
    input.tap = true;
    input.held = true;
    input.pointer = {world.screenSize.x * 0.5f, world.screenSize.y * 0.97f};
    cooldown_ = 8;
}

void Autoplay::Drive(eng::World& world, eng::InputState& input) {
    if (pond_.Drive(world, input)) return;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (world.modal() != nullptr) return;
    // Looked up again only when the run scene was (re)loaded.
    if (!run_) run_ = bot::FindActive<game::ManagerGame>(world);
    game::ManagerGame* m = run_.get();
    if (m == nullptr) return;

    // Windows first, after a moment to read them, as a player would.
    Object* windowObj = m->window.get();
    bool windowIn = windowObj != nullptr && windowObj->activeInHierarchy() && m->goDown == 2;
    bool prompt = m->reviveButton && m->reviveButton->activeInHierarchy();
    bool rate = m->rateUs && m->rateUs->activeInHierarchy();
    if (windowIn || prompt || rate) {
        if (++patience_ < 40) return;
        patience_ = 0;
        if (prompt) {
            eng::Store& saved = world.store();
            bool canPay = saved.GetInt(game::keys::CoinCount) >= saved.GetInt(game::keys::ReviveCoin);
            Object* root = m->spotted ? m->reviveScene.get() : m->normalReviveScene.get();
            if (canPay && TapObject(world, bot::FindTagBelow(m->reviveButton.get(), "BuyRevive"), input)) return;
            if (!canPay && watchVideos && watchedIn_ != m &&
                TapObject(world, bot::FindTagBelow(root, "WatchAds"), input)) {
                watchedIn_ = m;
                return;
            }
            if (TapObject(world, bot::FindTagBelow(root, "CancelRevive"), input)) return;
            TapObject(world, bot::FindTagBelow(m->reviveButton.get(), "CancelRevive"), input);
            return;
        }
        if (rate) {
            TapObject(world, bot::FindTagBelow(m->rateUs.get(), "CancelRevive"), input);
            return;
        }
        if (TapObject(world, bot::FindBelow<game::SpottedTadpole>(windowObj), input)) return;
        if (TapObject(world, bot::FindBelow<game::CaughtTadpole>(windowObj), input)) return;
        TapObject(world, bot::FindBelow<game::Retry>(windowObj), input);
        return;
    }
    patience_ = 0;

    // Play: tap when the circling tadpole points at the next planet.
    if (!m->rocket || m->shootUp || m->mouseDisable || m->disableClick || m->hyperJump || !m->rocketRotate) return;
    if (m->disbleClickForManyRings) {
        TapEmpty(world, input);
        return;
    }
    // The next visible planet's orbit object (below its mover on a moving planet); a
    // hidden pool planet only marks a height, so the one after it is the target.
    const Object* orbit = nullptr;
    for (const eng::ObjectLink* p : {&m->thirdTopPlanet, &m->secTopPlanet, &m->topPlanet}) {
        orbit = bot::FindBelow<game::AttachRocket>(p->get());
        if (orbit != nullptr && orbit != m->rocketPivot.get()) break;
        orbit = nullptr;
    }
    if (orbit == nullptr) return;
    // A player who has circled a long time without a clear shot takes a chance.
    // A launch leaves along the orbit's radius through the tadpole.
    Vec2 from = m->rocket->position().xy();
    Vec2 out = m->rocketPivot ? from - m->rocketPivot->position().xy() : m->rocket->up();
    float len = out.Length();
    if (len <= 0.0f) return;
    out = out * (1.0f / len);
    if (PointsAt(from, out, *orbit) || ++circling_ > 600) {
        circling_ = 0;
        TapEmpty(world, input);
    }
}
