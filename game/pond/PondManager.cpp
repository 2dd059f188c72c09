// The pond controller's set-up: everything that happens once when the pond
// scene becomes active, in order.
#include "game/Tags.h"
#include "game/pond/PondManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/pond/CamLerp.h"
#include "game/pond/CollectionCodes.h"
#include "game/pond/Swim.h"
#include "game/pond/panels/SwipeManager.h"
#include "game/progress/Keys.h"
#include "game/progress/TimeStamp.h"
#include "game/shell/PlayButton.h"

namespace game {

// Runs its steps in an order the later ones rely on: the collection is decoded before the catch is
// placed, the catch before the pool tadpoles are made, and numOfTadpoles is complete before the
// meadow and panning tests read it.
void PondManager::Setup() {
    eng::Store& saved = store();
    SharedState& shared = Shared(world());

    // 1. The opening splash, once per session.
    if (shared.splashScreen) {
        // This path does not enable camLerp, so the last step turns panning on instead.
        noSplashScreen = true;
    } else {
        // The same point CamLerp first heads for, so its glide covers no distance until the target
        // changes to the pond view.
        if (cam) cam->SetPosition(eng::Vec3{0.0f, -7.47f, -10.0f});
        Show(splashScreenObj, true);
        Show(title, true);
        if (camLerp) camLerp->enabled = true;
        StartRoutine(DisableSplashScreen());
        shared.splashScreen = true;
    }

    // 2-3.
    shared.coinLerping = false;
    if (shared.characterMenuDown) {
        disableClickOnTad = true;
        characterMenuUp = false;
        Show(characterMenu, true);
    }

    // 4-6. The collection.
    if (!saved.Has(codes::Tad)) FirstStartCodes();
    if (saved.GetInt(keys::CoinCount) < 0) saved.SetInt(keys::CoinCount, 0);
    SetUpPond();

    // 7. The services object reports the boards on its next frame.
    shared.activeIndexes = tadIndexes;
    shared.setUpIndex = true;
    shared.sendTurtleCount = true;
    shared.setUpHighscore = true;

    // 8. The coral and coin counters.
    if (coralText) coralText->text = std::to_string(saved.GetInt(keys::CoralCount));
    if (coinText) coinText->text = std::to_string(saved.GetInt(keys::CoinCount));

    // 9. Welcome on the first visit.
    if (saved.GetInt(keys::Mission) <= 1 && saved.GetInt(keys::Mission) >= 0) {
        for (const char* line : {"Hi there, welcome to Mirefen!", "Here's your pond.", "It looks a bit empty huh?",
                                 "No worries, let's go and find some tadpoles.", "Hit that play button and follow me!"})
            comments.emplace_back(line);
        saved.SetInt(keys::Mission, 2);
        turnOnComment = true;
    }

    // 10. The frog's first comment.
    ShowFirstComment();

    // 11. The feeding clock.
    StartFeedingClock();

    // 12. A catch brought home.
    if (saved.Has(keys::CaughtIndex) && saved.GetInt(keys::CaughtIndex) >= 0) PlaceCatch(saved.GetInt(keys::CaughtIndex));

    // 13-15. During the splash the frog waits 8 s, and so does the place chooser.
    if (splashScreenObj && splashScreenObj->activeSelf() && turnOnComment) {
        // PlaceCatch may have raised the request as well, so this test has to follow it; otherwise
        // the frog would be called in during the splash.
        turnOnComment = false;
        StartRoutine(DelayStartComment());
    }
    if (splashScreenObj && splashScreenObj->activeSelf()) {
        // Taking the tag off keeps the button out of the pond's tag-driven taps during the splash;
        // MakePlaceChooser withholds its own tag for the same time.
        if (playButtonObj) playButtonObj->tag = tags::Untagged;
        StartRoutine(DelayPlayToChangeArea());
    }
    // Repeated because the catch may have put the first line into a list that was still empty at
    // step 10.
    ShowFirstComment();

    // 16. One pond tadpole per occupied slot.
    for (int s = 0; s < codes::kSlots; ++s) {
        if (tadIndexes[size_t(s)] == -1) continue;
        CreateTadpole(tadIndexes[size_t(s)], s);
        ++numOfTadpoles;
    }

    // 17. The meadow opens at 15 tadpoles.
    if (numOfTadpoles >= 15) {
        if (meadowTrigger) meadowTrigger->enabled = true;
        Show(unlockText, false);
        Show(lockHolder, false);
        if (!saved.Has(keys::MeadowUnlocked)) {
            saved.SetInt(keys::MeadowUnlocked, 1);
            StartRoutine(DelayUnlockBox());
            MakePlaceChooser();
        }
    }

    // 18. The place chooser is offered once per launch.
    if (!shared.chosePlace) {
        MakePlaceChooser();
        shared.chosePlace = true;
    }

    // 19. The owned turtles, and the character menu's entries.
    CreateTurtle();
    SetUpCharacterMenu();

    // 20. The chosen character; the placeholder kinds 0 and 10 move up by one.
    int32_t chosen = saved.GetInt(keys::Index);
    // A chosen 0 becomes 1 and 10 becomes 11, and the result is saved so that the marker below and
    // later readers agree.
    if (chosen == 0 || chosen == 10) {
        chosen += 1;
        saved.SetInt(keys::Index, chosen);
    }
    if (selectBox && chosen >= 0 && chosen < int32_t(characters.size()) && characters[size_t(chosen)])
        selectBox->SetPosition(characters[size_t(chosen)]->object().position());

    // 21-22.
    ComputeHungerInterval();
    turtlePrice = TurtlePriceFor(shared.turtleNum);
    WritePriceTags();

    // 23-24.
    if (saved.Has(keys::FreeGems)) Show(freeButton, false);
    if (noSplashScreen && numOfTadpoles > 17 && swipeMan) swipeMan->enabled = true;
}

void PondManager::ShowFirstComment() {
    if (!comments.empty() && commentText) commentText->text = comments.front();
}

// Settles a catch in one of four ways: dropped as unusable, refused as a duplicate, refused for a
// full pond, or inserted. Each path stores -1, which the set-up's check for 0 or more passes over,
// so a catch is handled once.
void PondManager::PlaceCatch(int32_t kind) {
    eng::Store& saved = store();
    bool owned = std::find(tadIndexes.begin(), tadIndexes.end(), kind) != tadIndexes.end();
    if (!codes::Catchable(kind) || (tadInfo && kind >= tadInfo->size())) {
        // Only the run writes "CaughtIndex", and never such a kind: a damaged save.
        // It is consumed without touching the codes and without a comment.
        Log("CaughtIndex " + std::to_string(kind) + " is not a kind the pond can hold; dropped");
        saved.SetInt(keys::CaughtIndex, -1);
        return;
    }
    // Tested before the space check, so a kind already owned gets the duplicate comment even when
    // all 36 slots are taken.
    if (owned) {
        comments.emplace_back("Whoops, you can only have 1 tadpoles of the same type.");
    } else if (whereToPut >= codes::kSlots) {
        comments.emplace_back("Whoops, your pond is full. There's no room for another tadpole.");
    } else {
        comments.push_back("Yay! You've found " + (tadInfo ? tadInfo->Name(kind) : std::string()));
        if (saved.GetInt(keys::Mission) == 3) {
            commentPg = 0;
            comments.emplace_back("Oh look! It's Feeding Time.");
            comments.emplace_back("My favourite part of the day!");
            ShowFirstComment();
            saved.SetInt(keys::Mission, 4);
        }
        if (saved.GetInt(keys::Mission) == 8) {
            commentPg = 0;
            for (const char* line : {"There are a total of 17 tadpoles lost in Mirefen.",
                                     "Help me find them before something bad happens.", "...",
                                     "Us tadpoles give out 50 coins each...",
                                     "which you could use to buy turtles from the shop!",
                                     "They are special water creatures that help in our growth"})
                comments.emplace_back(line);
            ShowFirstComment();
            saved.SetInt(keys::Mission, 9);
        }
        // InsertCatch decodes the codes again, which renews tadIndexes; the shared copy was made
        // before the catch, so it has to be taken again afterwards.
        InsertCatch(kind);
        Shared(world()).activeIndexes = tadIndexes;
    }
    saved.SetInt(keys::CaughtIndex, -1);
    turnOnComment = true;
}

void PondManager::MakePlaceChooser() {
    if (playButtonObj && !(splashScreenObj && splashScreenObj->activeSelf())) playButtonObj->tag = tags::ChoosePlace;
    if (playButton) world().RemoveComponent(*playButton);
    Show(choosePlaceBtn, false);
}

// Gives one occupied slot a body from the pool. The pool lists run in parallel, so the index i
// found here picks the object, its sprite, its trail and its Swim alike, while lvlIndex is the
// collection slot that picks level and experience.
void PondManager::CreateTadpole(int32_t indexx, int32_t lvlIndex) {
    if (tadpoleClones.empty()) return;
    size_t i = 0;
    while (i < tadpoleClones.size() && tadpoleClones[i] && tadpoleClones[i]->activeSelf()) ++i;
    if (i == tadpoleClones.size()) i = 0;
    eng::Object* clone = tadpoleClones[i].get();
    // The search also stops at an empty link, so the entry found can be null; the slot then gets
    // no body.
    if (clone == nullptr) return;
    clone->SetActive(true);
    activeClones.push_back(tadpoleClones[i]);

    // A damaged save can leave a slot without a level or experience entry; such a
    // tadpole swims at level 1 with none.
    size_t s = size_t(lvlIndex);
    int32_t level = s < tadLevel.size() ? tadLevel[s] : 1;
    int32_t exp = s < tadExp.size() ? tadExp[s] : 0;
    // Level 1 gives 0.14 and level 7 gives 0.26; from level 8 the size stays at 0.32.
    float c = level < 8 ? 0.02f * float(level) + 0.12f : 0.32f;
    clone->SetLocalScale(eng::Vec2{c, c});

    const std::string& picture = tadInfo ? tadInfo->Sprite(indexx) : std::string();
    eng::Color color = tadInfo ? tadInfo->Color(indexx) : eng::Color{1, 1, 1, 1};
    if (i < spriteOfClones.size() && spriteOfClones[i]) spriteOfClones[i]->picture = picture;
    eng::Trail* trail = i < trailOfClones.size() ? trailOfClones[i].get() : nullptr;
    if (trail) trail->endColor = color;

    Swim* swim = i < SriptOfClones.size() ? SriptOfClones[i].get() : nullptr;
    if (swim == nullptr) return;
    swim->index = indexx;
    swim->level = level;
    swim->tadName = tadInfo ? tadInfo->Name(indexx) : std::string();
    swim->mySprite = picture;
    swim->exp = exp;
    // On Swim this is the tadpole's own slot, whereas the controller's field of the same name is
    // the slot for the next catch.
    swim->whereToPut = lvlIndex;
    swim->myColor = color;

    // Level looks: legs from level 5, a wider trail from 2, walking from 8.
    if (level >= 5 && swim->leg1 && !swim->leg1->object().activeSelf()) {
        // ShowLegs paints with myColor, so it must come after the assignment above. The test for
        // hidden legs keeps the trail from being shortened again when the legs are already out.
        ShowLegs(*swim);
        if (trail) trail->time -= 0.1f;
    }
    if (trail) {
        // Set to the base width first so that the additions below do not pile up: level 3 ends at
        // 0.137, level 6 at 0.158 and level 7 at 0.179.
        if (level >= 2) trail->startWidth = 0.13f;
        if (level >= 7)
            trail->startWidth += 0.049f;
        else if (level >= 3)
            trail->startWidth += float(level - 2) * 0.007f;
    }
    if (level >= 8) {
        if (swim->legAnim) swim->legAnim->enabled = true;
        if (trail) trail->object().SetActive(false);
    }
}

void PondManager::ShowLegs(Swim& swim) {
    for (auto* leg : {swim.leg1.get(), swim.leg2.get()}) {
        if (leg == nullptr) continue;
        leg->object().SetActive(true);
        leg->color = swim.myColor;
    }
}

void PondManager::CreateTurtle() {
    for (int n = 1; n <= 8; ++n)
        if (*Shared(world()).TurtleFlag(n)) ShowTurtle(n);
}

void PondManager::ShowTurtle(int n) {
    size_t i = size_t(n - 1);
    if (i < turtles.size()) ShowObjectOf(turtles[i], true);
    if (i < alreadyGot.size()) Show(alreadyGot[i], true);
}

// The menu lists are indexed by kind, not by slot, so the values in tadIndexes serve as indexes.
// Entries of kinds not in the pond are left as they were.
void PondManager::SetUpCharacterMenu() {
    for (int32_t kind : tadIndexes) {
        if (kind < 0) continue;
        size_t k = size_t(kind);
        // Full white: colour channels above 1 are kept and clamped when drawn.
        if (k < characters.size() && characters[k]) characters[k]->color = eng::Color{255.0f, 255.0f, 255.0f, 1.0f};
        if (k < characterTail.size() && characterTail[k] && tadInfo) characterTail[k]->color = tadInfo->Color(kind);
        if (k < box.size() && box[k]) box[k]->enabled = true;
    }
}

// The price depends on how many turtles are owned: none gives 3000, two gives 7000. Clamping keeps
// the index inside the table, so eight owned still gives 12000.
int32_t PondManager::TurtlePriceFor(int32_t owned) {
    static constexpr int32_t kPrices[8] = {3000, 5000, 7000, 8000, 9000, 10000, 11000, 12000};
    return kPrices[std::clamp(owned, 0, 7)];
}

// Each tag gets the same figure, since the next turtle costs the same whichever one is picked.
void PondManager::WritePriceTags() {
    for (auto& tag : turtlePriceTag)
        if (tag) tag->text = "     " + std::to_string(turtlePrice);
}

}  // namespace game
