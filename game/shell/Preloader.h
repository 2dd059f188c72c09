#pragma once
// The services object: it lives from start-up for the whole launch and is the
// meeting point across scenes. Its class-level fields, shared by the pond and
// the run, are in SharedState.
//
// Start-up (its set-up, the first thing the game does): display, services,
// survive loads, sign-in (or the boards when already signed in), the turtles
// from "TurtleCode", a negative "CoinCount" made 0, the first hunt rows,
// "PlaceIndex", then the pond. Every frame, in every scene: the three report
// requests, then a tap on a video button (only during a run) or on a
// leaderboard button.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/services/GameServices.h"
#include "game/run/RunSlot.h"

namespace eng {
class Object;
}

namespace game {

// Its field man (the run controller of the current run) is its RunSlot's.
class Preloader : public eng::Behaviour, public RunSlot {
public:
    eng::ObjectLink adButton;        // the last tapped video button
    std::vector<int32_t> indexes;    // working copy of the shared activeIndexes while counting
    int32_t numOfTadpoles = 0;       // working counter while counting
    bool forStar = false;            // the current video is for the star, else for a revive

    void Setup() override;
    void Step() override;

    void ShowAd();
    void HandleAdResult(eng::VideoResult result);
    void SignIn();
    void ReportCount(int32_t count);
    void ReportScore(int32_t score);
    void ReportTurtle(int32_t count);

    // The rows of the four scripted hunt kinds, by the start-up draw 0..4.
    static constexpr int32_t kHuntRows[5][4] = {{2, 3, 4, 5}, {3, 5, 2, 4}, {4, 5, 3, 2}, {5, 2, 4, 3}, {2, 5, 4, 3}};
    // Sets the shared turtle1..turtle8 and turtleNum from a saved "TurtleCode".
    void DecodeTurtles(int32_t code);

private:
    void Report(int32_t value, const char* board);
    void WatchTaps();
};

void RegisterPreloader();

}  // namespace game
