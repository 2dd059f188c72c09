#include "app/PondBot.h"

#include "app/BotFind.h"
#include "app/BotTaps.h"
#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/pond/CamLerp.h"
#include "game/pond/PondManager.h"
#include "game/pond/panels/Follow.h"
#include "game/pond/panels/StoreDetails.h"
#include "game/progress/Keys.h"
#include "game/shell/PlayButton.h"

namespace {

using eng::Object;

// Below `root`, the first object carrying T that a tap can reach.
template <class T, class Pred>
Object* TappableBelow(const eng::World& world, Object* root, Pred want) {
    return bot::FindBelow(root, [&](const Object& o) {
        const T* t = o.Get<T>();
        eng::Vec2 p;
        return t != nullptr && want(*t) && bot::FindTapPoint(world, &o, p);
    });
}

bool PanelOpen(const game::PondManager& m) {
    return game::IsShown(m.characterMenu) || game::IsShown(m.storee) || game::IsShown(m.choosePlace) || game::IsShown(m.credit);
}

}  // namespace

bool PondBot::Tap(eng::World& world, const Object* target, eng::InputState& input, int wait) {
    if (!bot::Tap(world, target, input)) return false;
    cooldown_ = wait;
    return true;
}

bool PondBot::Drive(eng::World& world, eng::InputState& input) {
    if (world.sceneNumber() != 1) {
        pond_.reset();
        return false;
    }
    if (!pond_) {
        pond_ = bot::FindActive<game::PondManager>(world);
        settled_ = reading_ = shopTaps_ = 0;
    }
    game::PondManager* m = pond_.get();
    if (m == nullptr) return false;
    if (cooldown_ > 0) {
        --cooldown_;
        return true;
    }
    // The opening camera move is watched to its end, then the pond looked at a moment.
    if (m->camLerp && m->camLerp->enabled && m->camLerp->setUp()) return true;
    if (++settled_ < 45) return true;

    if (PageComments(world, *m, input)) return true;
    // The frog is on its way up: wait for what it has to say.
    if (m->turnOnComment || m->moveUpFrog) return true;
    // A panel the bot did not open (the character menu after a run, the credits).
    if (game::IsShown(m->characterMenu) && !m->characterMenuUp) {
        Tap(world, bot::FindTagBelow(m->characterMenu.get(), "CharacterMenuBack"), input);
        return true;
    }
    for (auto& box : m->commentBoxes)
        if (box && box->object().activeInHierarchy() && !box->collected && Tap(world, &box->object(), input, 12))
            return true;
    if (Feed(world, *m, input) || Shop(world, *m, input)) return true;
    Play(world, *m, input);
    return true;
}

// One tap per comment, after time to read it.
bool PondBot::PageComments(eng::World& world, game::PondManager& m, eng::InputState& input) {
    Object* text = m.commentText ? &m.commentText->object() : nullptr;
    if (text == nullptr || !text->activeInHierarchy()) {
        reading_ = 0;
        return false;
    }
    if (++reading_ < 50) return true;
    reading_ = 0;
    // The tap only turns the page, wherever it lands; the speech box is where a player looks.
    bot::TapAt(world, text->position().xy(), input);
    cooldown_ = 10;
    return true;
}

bool PondBot::Feed(eng::World& world, game::PondManager& m, eng::InputState& input) {
    if (game::IsShown(m.feedSpace)) {
        // A helping at a time: wait until the last one has settled and a food effect is free.
        bool effectFree = !game::IsShown(m.coralParticles) || !game::IsShown(m.coralParticles2);
        if (!m.canTapToFeed || !effectFree) return true;
        // Spread the helpings over the water, where nothing else takes the tap.
        static constexpr eng::Vec2 kSpots[] = {{-1.0f, 1.0f}, {1.0f, -1.0f}, {0.0f, 0.0f}, {-1.0f, -1.5f}, {1.0f, 1.5f}};
        eng::Vec2 base = world.mainCamera() ? world.mainCamera()->object().position().xy() : eng::Vec2{};
        const auto* space = m.feedSpace->Get<eng::Collider>();
        for (int tries = 0; tries < 5; ++tries) {
            eng::Vec2 p = base + kSpots[(dropTurn_ + tries) % 5];
            if (space != nullptr && world.PointTest(p) == space) {
                dropTurn_ = (dropTurn_ + tries + 1) % 5;
                bot::TapAt(world, p, input);
                cooldown_ = 20;
                return true;
            }
        }
        return Tap(world, m.feedSpace.get(), input);
    }
    if (!m.hungry || !game::IsShown(m.feedButton) || PanelOpen(m)) return false;
    if (world.store().GetInt(game::keys::CoinCount) < m.payAmountInt) return false;
    return Tap(world, m.feedButton.get(), input);
}

// The first turtle not yet in the pond, when the coins are there.
bool PondBot::Shop(eng::World& world, game::PondManager& m, eng::InputState& input) {
    int wanted = -1;
    for (size_t i = 0; i < m.turtles.size() && wanted < 0; ++i)
        if (!m.turtles[i] || !m.turtles[i]->object().activeSelf()) wanted = int(i);
    bool afford = wanted >= 0 && world.store().GetInt(game::keys::CoinCount) >= m.turtlePrice;
    if (!afford || shopTaps_ >= 12) {
        if (!game::IsShown(m.storee)) return false;
        // Done, or lost in the pages: close the shop.
        return Tap(world, bot::FindTagBelow(m.storee.get(), "CloseStore"), input);
    }
    ++shopTaps_;
    if (game::IsShown(m.confirmation)) return Tap(world, bot::FindTagBelow(m.confirmation.get(), "Buy"), input);
    if (game::IsShown(m.storee)) {
        Object* buy = TappableBelow<game::StoreDetails>(world, m.storee.get(),
                                                        [&](const game::StoreDetails& d) { return d.index == wanted; });
        if (Tap(world, buy, input)) return true;
        // Its page is not on screen: turn the pages.
        Object* down = bot::FindTagBelow(m.storee.get(), "TurtleDown");
        return Tap(world, down, input) || Tap(world, bot::FindTagBelow(m.storee.get(), "CloseStore"), input);
    }
    if (PanelOpen(m)) return false;
    // The shop button is in the drop-down menu; bring the menu down first.
    Object* store = world.FindWithTag(game::tags::Store);
    if (Tap(world, store, input)) return true;
    return Tap(world, world.FindWithTag(game::tags::MenuDown), input, 40);
}

bool PondBot::Play(eng::World& world, game::PondManager& m, eng::InputState& input) {
    if (game::IsShown(m.choosePlace)) {
        Object* place = TappableBelow<game::PlayButton>(world, m.choosePlace.get(), [](const game::PlayButton&) {
            return true;
        });
        return Tap(world, place, input, 120);
    }
    if (PanelOpen(m)) return false;
    Object* button = m.playButtonObj.get();
    if (button == nullptr) return false;
    bool starts = button->tag == game::tags::ChoosePlace || button->Get<game::PlayButton>() != nullptr;
    return starts && Tap(world, button, input, button->tag == game::tags::ChoosePlace ? 30 : 120);
}
