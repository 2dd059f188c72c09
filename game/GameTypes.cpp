#include "game/GameTypes.h"

#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "game/RegisterAll.h"
#include "game/shell/AnimationClips.h"

namespace game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterBuiltinTypes();
    eng::Content::SetBuildScenes({"startup", "pond", "run"});
    eng::Registry::Instance().AddTags({
        // run
        "Player", "Orbit", "ManyRing", "FreeTadpole", "LimitTop", "LimitLeft", "LimitRight", "Coin", "Star",
        "WaterPattern", "Flower", "Line", "ScoreBar", "RandomPos", "CancelRevive", "BuyRevive", "WatchAds",
        "WatchAdsForStar", "Advertisement", "Leaderboard",
        // pond
        "CharacterMenu", "CharacterMenuBack", "MenuDown", "MenuUp", "CreditDown", "CreditUp", "Store", "CloseStore",
        "ChoosePlace", "CloseNumPad", "Character", "Tadpole", "FeedButton", "FeedSpace", "BuyTurtle", "Buy", "NoBuy",
        "Basic", "Premium", "TouchHitBox", "TurtleUp", "TurtleDown", "Next", "PageOne", "PageTwo",
        // gift keypad (its other keys reuse run tags)
        "Limit",
    });
    RegisterAll();
    DefineAnimationClips();
}

}  // namespace game
