#include "game/run/ManagerGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/catalogue/TadpoleInfo.h"
#include "game/progress/Keys.h"
#include "game/progress/Progress.h"
#include "game/run/RunSlot.h"
#include "game/run/actors/AttachRocket.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

ManagerGame::ManagerGame() = default;

// ------------------------------------------------------------------ set-up

void ManagerGame::Setup() {
    if (tadAnim) tadAnim->speed = 1.7f;  // the tadpole's swim animation
    DressArea();
    HandVideoResultsToThisRun();
    StartRoutine(RainStarter());
    CountRunStart();
    if (starText) starText->text = StarText();
    PlanStar();
    DressPlayer();
    Shared(world()).die = false;
    DrawFirstCoolDown();
    ClonePlanet();  // two planets above the scene's first ones
    ClonePlanet();
    score = -1;
    ReadHuntDistance();
    DecideHunt();
    window = endGameScene;
    if (spotted) OpenHuntWindow();
    ShowTutorialGoal();
}

// The area's look: area 1 its decorations, area 2 its background, particles,
// pad tint and the fade to its day look.
void ManagerGame::DressArea() {
    int32_t place = store().GetInt(keys::PlaceIndex);
    if (place == 1) {
        if (flowerHolder) flowerHolder->picture = lily;
        if (secFlowerHolder) secFlowerHolder->picture = lily;
        placeNum = 1;
    } else if (place == 2) {
        ShowObjectOf(bg1Holder, false);
        ShowObjectOf(bg2Holder, true);
        Show(particle1, false);
        Show(particle2, true);
        for (auto& pad : lilyPadImgs)
            if (pad) pad->color = lilyPadColor2;
        StartRoutine(ChangePlace());
        placeNum = 2;
    }
}

// The services object carries the video results to this run.
void ManagerGame::HandVideoResultsToThisRun() {
    if (eng::Object* ad = world().FindWithTag(tags::Advertisement))
        if (auto* slot = ad->Get<RunSlot>()) slot->man = this;
}

// Run starts are counted up to 4.
void ManagerGame::CountRunStart() {
    eng::Store& saved = store();
    if (saved.GetInt(keys::FirstPlay) <= 3) AddToKey(saved, keys::FirstPlay, 1);
}

// With fewer than five stars held (and not in the daily hunt) the run places a
// purple star, further up the more tadpoles the player owns.
void ManagerGame::PlanStar() {
    eng::Store& saved = store();
    if (saved.GetInt(keys::PurpleStar) > 4 || dailyMission) return;
    thisRoundGotStar = true;
    int32_t count = saved.GetInt(keys::TadpoleCount);
    if (count >= 16)
        starPos = 3 * random().Range(4, 16);
    else if (count >= 9)
        starPos = 3 * random().Range(3, 12);
    else if (count >= 4)
        starPos = 2 * random().Range(5, 15);
    else
        starPos = 2 * random().Range(3, 7);
}

// The player's tadpole wears the chosen kind's head and trail colour.
void ManagerGame::DressPlayer() {
    eng::Store& saved = store();
    if (saved.Has(keys::Index)) {
        int32_t kind = saved.GetInt(keys::Index);
        if (tadInfo && (kind < 0 || kind >= tadInfo->size()))
            Log("saved Index " + std::to_string(kind) + " is not a kind; showing kind 1");
        if (mainTadImg && tadInfo) mainTadImg->picture = tadInfo->Sprite(kind);
        if (mainTadTrail && tadInfo) mainTadTrail->endColor = tadInfo->Color(kind);
        if (tadInfo) mainTadTrailColor = tadInfo->Color(kind);
    } else {
        if (mainTadImg && tadInfo) mainTadImg->picture = tadInfo->Sprite(1);
        if (mainTadTrail) mainTadTrailColor = mainTadTrail->endColor;
    }
}

// Plain spawns before the first special kind, by area.
void ManagerGame::DrawFirstCoolDown() {
    if (placeNum == 2)
        challengeCoolDown = random().Range(3, 4);
    else if (placeNum == 1)
        challengeCoolDown = random().Range(7, 9);
}

// Landings a hunt needs.
void ManagerGame::ReadHuntDistance() {
    eng::Store& saved = store();
    if (saved.Has(keys::Distance)) {
        distance = saved.GetInt(keys::Distance);
    } else {
        distance = 5;
        saved.SetInt(keys::Distance, 5);
    }
}

// A hunt starts with five stars (never in the daily hunt), when the previous
// run left one unfinished, or when the tutorial asks for one.
void ManagerGame::DecideHunt() {
    eng::Store& saved = store();
    if (!dailyMission && saved.GetInt(keys::PurpleStar) >= 5) {
        spotted = true;
        Show(spottedStar, true);
        saved.SetInt(keys::PurpleStar, 0);
        if (saved.GetInt(keys::Mission) == 6) saved.SetInt(keys::Mission, 7);
    }
    if (saved.GetInt(keys::SpottedTad) == 100) {
        saved.SetInt(keys::SpottedTad, 0);
        spotted = true;
    }
    if (saved.GetInt(keys::Mission) == 2) spotted = true;
}

// The hunt window slides down into view, no tap launches until it is closed,
// the hunted kind is drawn and the meter shows the landings to go.
void ManagerGame::OpenHuntWindow() {
    Vec3 view = object().position();
    window = spottedScene;
    if (spottedScene) {
        spottedScene->SetActive(true);
        spottedScene->SetPosition(Vec3{view.x, view.y + 19.0f, spottedScene->position().z});
    }
    windowPos = {view.x, view.y - 1.5f};
    disableClick = true;
    goDown = 1;

    GenerateSpottedIndex();
    // A kind already living in the pond is redrawn, at most twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t kind : Shared(world()).activeIndexes) {
            if (kind == spottedIndex) {
                GenerateSpottedIndex();
                break;
            }
        }
    }
    spottedBoxOpen = true;
    Show(meter, true);
    ShowObjectOf(meterText, true);
    if (meterText) meterText->text = std::to_string(distance);
}

// The tutorial's goal line, for its hunt and for its star collection.
void ManagerGame::ShowTutorialGoal() {
    int32_t mission = store().GetInt(keys::Mission);
    if (mission == 2 && goalText) {
        goalText->object().SetActive(true);
        StartRoutine(DisableGoal());
        goalText->text = "- Catch a tadpole -";
    }
    if (mission == 6 && goalText) {
        goalText->object().SetActive(true);
        StartRoutine(DisableGoal());
        goalText->text = "- Collect 5 purple stars -";
        goalText->fontSize = 45.0f;
    }
}

void ManagerGame::GenerateSpottedIndex() {
    eng::Store& saved = store();
    int32_t chain = saved.GetInt(keys::CollectedJapanTadpole);
    static const char* const kScripted[] = {keys::FirstJapanIndex, keys::SecJapanIndex, keys::ThirdJapanIndex,
                                            keys::FourthJapanIndex};
    if (chain >= 1 && chain <= 4) {
        // Saves from before the scripted kinds were written hold none (they read as
        // 0); a stored kind that cannot be caught gives way to a drawn one.
        int32_t scripted = saved.GetInt(kScripted[chain - 1]);
        if (CatchableKind(scripted, CatalogueSize())) {
            spottedIndex = scripted;
            return;
        }
        DrawSpottedIndex();
    } else if (chain == 100) {
        DrawSpottedIndex();
    }
}

// A random kind by area; any other area keeps the current kind.
void ManagerGame::DrawSpottedIndex() {
    int size = CatalogueSize();
    if (placeNum == 1)
        spottedIndex = random().Range(6, 19);
    else if (placeNum == 2)
        spottedIndex = random().Range(15, size - 1);
    if (spottedIndex == 0 || spottedIndex == 10 || spottedIndex == 20 || spottedIndex == 30 || spottedIndex == 40 ||
        spottedIndex == 50 || spottedIndex == 60) {
        spottedIndex += random().Range(1, 8);
        if (spottedIndex >= size) spottedIndex = size - 1;
    }
}

int ManagerGame::CatalogueSize() const { return tadInfo ? tadInfo->size() : kCatalogueKinds; }

std::string ManagerGame::StarText() const {
    int32_t held = world().store().GetInt(keys::PurpleStar);
    return held > 5 ? "5 | 5" : std::to_string(held) + " | 5";
}

int32_t ManagerGame::RevivePrice() const { return std::max(0, world().store().GetInt(keys::ReviveCoin)); }

float ManagerGame::BaseSpeed() const {
    if (score <= 9) return 120.0f;
    if (score <= 19) return 125.0f;
    return float(score) + 100.0f;
}

void ManagerGame::SetSpeed() { mainSpeed = BaseSpeed(); }

// ------------------------------------------------------------------ timed routines of set-up

eng::Routine ManagerGame::ChangePlace() {
    co_await eng::Wait(6.0 * random().Range(1, 6));
    if (bg1Holder) bg1Holder->color = {1, 1, 1, 0};
    ShowObjectOf(bg1Holder, true);
    ShowObjectOf(bg2Holder, true);
    changePlace = true;
}

eng::Routine ManagerGame::RainStarter() {
    co_await eng::Wait(3.0 * random().Range(12, 15));
    Show(rainParent, true);
}

eng::Routine ManagerGame::DisableGoal() {
    co_await eng::Wait(5.0);
    ShowObjectOf(goalText, false);
}

void ManagerGame::FadeToDayLook() {
    if (!changePlace || !bg1Holder) return;
    if (bg1Holder->color.a < 0.95f) {
        bg1Holder->color = eng::Approach(bg1Holder->color, eng::Color{1, 1, 1, 1}, 0.3f, dt());
        for (auto& pad : lilyPadImgs)
            if (pad) pad->color = eng::Approach(pad->color, lilyPadColor1, 0.3f, dt());
    } else {
        bg1Holder->color = {1, 1, 1, 1};
        for (auto& pad : lilyPadImgs)
            if (pad) pad->color = lilyPadColor1;
        ShowObjectOf(bg2Holder, false);
        changePlace = false;
    }
}

}  // namespace game
