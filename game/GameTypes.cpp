/*
 * Sets up the engine and the game once per process, before scenes that rely on these types and
 * tags. The engine's own types go in first, then the build scenes, the tags, the game's components
 * and last the animation clips.
 */
#include "game/GameTypes.h"

#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "game/RegisterAll.h"
#include "game/Tags.h"
#include "game/shell/AnimationClips.h"

namespace game {

void RegisterGameTypes() {
    // Raised before the work starts, so a repeated call returns at once and nothing is registered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterBuiltinTypes();
    eng::Content::SetBuildScenes({"startup", "pond", "run"});
    // Holds each constant of Tags.h except Untagged; a tag added there needs its entry here too.
    eng::Registry::Instance().AddTags({
        // run
        tags::Player, tags::Orbit, tags::ManyRing, tags::FreeTadpole, tags::LimitTop, tags::LimitLeft,
        tags::LimitRight, tags::Coin, tags::Star, tags::WaterPattern, tags::Flower, tags::Line,
        tags::ScoreBar, tags::RandomPos, tags::CancelRevive, tags::BuyRevive, tags::WatchAds, tags::WatchAdsForStar,
        tags::Advertisement, tags::Leaderboard,
        // pond
        tags::CharacterMenu, tags::CharacterMenuBack, tags::MenuDown, tags::MenuUp, tags::CreditDown, tags::CreditUp,
        tags::Store, tags::CloseStore, tags::ChoosePlace,
        tags::CloseNumPad, tags::Character, tags::Tadpole, tags::FeedButton, tags::FeedSpace, tags::BuyTurtle,
        tags::Buy, tags::NoBuy, tags::Basic, tags::Premium, tags::TouchHitBox,
        tags::TurtleUp, tags::TurtleDown, tags::Next, tags::PageOne, tags::PageTwo,
        // gift keypad (its other keys reuse run tags)
        tags::Limit,
    });
    RegisterAll();
    DefineAnimationClips();
}

}  // namespace game
