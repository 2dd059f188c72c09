/*
 * Prepares saved progress and services once, then relays between the scenes and those services
 * every frame. Requests arrive as flags in SharedState, which Step answers through Report and
 * clears. A tap on a video tag leads from WatchTaps to ShowAd and, once the video ends, to
 * HandleAdResult; adButton and forStar carry the tap's context across that wait.
 */
#include "game/shell/Preloader.h"

#include <algorithm>
#include <array>

#include "engine/core/Components.h"
#include "engine/core/Registry.h"
#include "engine/core/Store.h"
#include "engine/core/World.h"
#include "game/SharedState.h"
#include "game/Show.h"
#include "game/Tags.h"
#include "game/pond/CollectionCodes.h"
#include "game/progress/Keys.h"
#include "game/run/ManagerGame.h"
#include "game/shell/LeaderboardIds.h"

namespace game {

// The decoder's result is added to turtleNum and flags are only raised, so decoding the same code
// a second time would add it again.
void Preloader::DecodeTurtles(int32_t code) {
    SharedState& shared = Shared(world());
    std::array<bool, 8> owned{};
    shared.turtleNum += codes::DecodeTurtles(code, owned);
    for (int n = 1; n <= 8; ++n)
        if (owned[size_t(n - 1)]) *shared.TurtleFlag(n) = true;
}

void Preloader::Setup() {
    eng::World& w = world();
    eng::Store& saved = store();
    // 1. Display.
    w.fullScreen = false;
    w.targetFrameRate = 60;
    // 2. Services.
    if (w.gameServices != nullptr) w.gameServices->Initialise();
    // 3. Survive every scene load.
    w.KeepAcrossLoads(object());
    // 4. Sign-in, or the boards for a player already signed in.
    if (w.gameServices != nullptr) {
        if (w.gameServices->SignedIn())
            w.gameServices->ShowLeaderboards();
        else
            w.gameServices->SignIn({});
    }
    // 5. Turtles.
    if (saved.Has(keys::TurtleCode)) DecodeTurtles(saved.GetInt(keys::TurtleCode));
    // 6. A negative coin count is made 0.
    if (saved.GetInt(keys::CoinCount) < 0) saved.SetInt(keys::CoinCount, 0);
    // 7. The first start of the tadpole hunt.
    if (!saved.Has(keys::CollectedJapanTadpole)) {
        saved.SetInt(keys::CollectedJapanTadpole, 1);
        // The key stored just above keeps later starts out of this branch, so the drawn row stays;
        // a draw of 1 stores 3, 5, 2, 4.
        const int32_t* row = kHuntRows[random().Range(0, 4)];
        saved.SetInt(keys::FirstJapanIndex, row[0]);
        saved.SetInt(keys::SecJapanIndex, row[1]);
        saved.SetInt(keys::ThirdJapanIndex, row[2]);
        saved.SetInt(keys::FourthJapanIndex, row[3]);
    }
    // 8. The first area.
    if (!saved.Has(keys::PlaceIndex)) saved.SetInt(keys::PlaceIndex, 1);
    // 9. The pond.
    w.RequestScene(1);
}

void Preloader::Step() {
    SharedState& shared = Shared(world());
    if (shared.setUpIndex) {
        indexes = shared.activeIndexes;
        // -1 marks a slot that does not count: {3, -1, 1, -1} reports 2.
        numOfTadpoles = int32_t(std::count_if(indexes.begin(), indexes.end(), [](int32_t k) { return k != -1; }));
        ReportCount(numOfTadpoles);
        shared.setUpIndex = false;
        numOfTadpoles = 0;
    }
    if (shared.setUpHighscore) {
        // Highest must be in the store by now, as the request carries no score.
        ReportScore(store().GetInt(keys::Highest));
        shared.setUpHighscore = false;
    }
    if (shared.sendTurtleCount) {
        ReportTurtle(shared.turtleNum);
        shared.sendTurtleCount = false;
    }
    WatchTaps();
}

void Preloader::WatchTaps() {
    eng::Object* hit = world().TappedObject();
    if (hit == nullptr) return;
    eng::Object& tapped = *hit;
    for (bool star : {false, true}) {
        if (tapped.tag != (star ? tags::WatchAdsForStar : tags::WatchAds) || !man) continue;
        adButton = &tapped;
        // Hidden before ShowAd, which shows the button again at once when no video is ready; the
        // reverse order would leave it hidden.
        tapped.SetActive(false);
        forStar = star;
        ShowAd();
    }
    if (tapped.tag == tags::Leaderboard) SignIn();
}

void Preloader::ShowAd() {
    eng::RewardedVideo* video = world().rewardedVideo;
    if (video != nullptr && video->Ready()) {
        // The callback holds a link and tests it, so a result that arrives after this object is
        // gone is ignored.
        video->Show([self = eng::Link<Preloader>(this)](eng::VideoResult result) {
            if (self) self->HandleAdResult(result);
        });
        return;
    }
    if (man) ShowObjectOf(man->adsErrorMsg, true);
    Show(adButton, true);
}

void Preloader::HandleAdResult(eng::VideoResult result) {
    switch (result) {
        case eng::VideoResult::Finished:
            // man is tested again because the run may have ended during the video; the button is
            // shown either way.
            if (ManagerGame* run = man.get()) {
                if (forStar)
                    run->FreeStar();
                else
                    run->Revive();
            }
            Show(adButton, true);
            break;
        case eng::VideoResult::Failed:
        case eng::VideoResult::Skipped:
            Show(adButton, true);
            break;
    }
}

// A tap while signed out only starts the sign-in; the boards open on a later tap, once signed in.
void Preloader::SignIn() {
    eng::GameServices* services = world().gameServices;
    if (services == nullptr) return;
    if (services->SignedIn())
        services->ShowLeaderboards();
    else
        services->SignIn({});
}

// With no service or nobody signed in the value is dropped. Step clears its flag all the same, so
// nothing is resent until the flag is raised again.
void Preloader::Report(int32_t value, const char* board) {
    eng::GameServices* services = world().gameServices;
    if (services == nullptr || !services->SignedIn()) return;
    services->ReportScore(int64_t(value), board, {});
}

void Preloader::ReportCount(int32_t count) { Report(count, LeaderboardIds::leaderboard_tadpoles); }
void Preloader::ReportScore(int32_t score) { Report(score, LeaderboardIds::leaderboard_highscore); }
void Preloader::ReportTurtle(int32_t count) { Report(count, LeaderboardIds::leaderboard_turtles); }

void RegisterPreloader() {
    eng::Registry::Define<Preloader>("Preloader")
        .Field("man", &Preloader::man)
        .Field("adButton", &Preloader::adButton)
        .Field("indexes", &Preloader::indexes)
        .Field("numOfTadpoles", &Preloader::numOfTadpoles)
        .Field("forStar", &Preloader::forStar);
}

}  // namespace game
