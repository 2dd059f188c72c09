#pragma once
// The services object: it lives from start-up for the whole launch and is the
// meeting point across scenes. Its class-level fields are shared by the pond and
// the run.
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

namespace eng {
class Object;
}

namespace game {

class ManagerGame;

class Preloader : public eng::Behaviour {
public:
    eng::Link<ManagerGame> man;      // run controller of the current run; empty outside a run
    eng::ObjectLink adButton;        // the last tapped video button
    std::vector<int32_t> indexes;    // working copy of activeIndexes while counting
    int32_t numOfTadpoles = 0;       // working counter while counting
    bool forStar = false;            // the current video is for the star, else for a revive

    static std::vector<int32_t> activeIndexes;  // the pond's slot list of kinds (-1: empty slot)
    static bool setUpIndex;          // request: report the tadpole count
    static bool sendTurtleCount;     // request: report the turtle count
    static bool setUpHighscore;      // request: report the best score
    static bool chosePlace;          // the place chooser was offered since launch
    static bool turtle1, turtle2, turtle3, turtle4, turtle5, turtle6, turtle7, turtle8;  // turtle n is owned
    static int32_t turtleNum;        // number of turtles owned
    // Turtle n's flag (n from 1 to 8), nullptr for any other n.
    static bool* TurtleFlag(int n);

    static void ResetShared();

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
    // Sets turtle1..turtle8 and turtleNum from a saved "TurtleCode".
    static void DecodeTurtles(int32_t code);

private:
    void Report(int32_t value, const char* board);
    void WatchTaps();
};

void RegisterPreloader();

}  // namespace game
