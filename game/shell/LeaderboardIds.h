#pragma once
// The three boards of the game-services account. The ids are settings of that
// account; the titles are what the boards screen shows above each.
#include <vector>

#include "engine/services/LocalServices.h"

namespace game {

struct LeaderboardIds {
    static constexpr const char* leaderboard_tadpoles = "tadpoles";    // non-empty pond slots
    static constexpr const char* leaderboard_highscore = "highscore";  // the saved "Highest"
    static constexpr const char* leaderboard_turtles = "turtles";      // turtles owned

    // In the order the boards screen and the leaderboards command list them.
    static std::vector<eng::BoardTitle> Boards() {
        return {{leaderboard_tadpoles, "Tadpoles caught"},
                {leaderboard_highscore, "Best score"},
                {leaderboard_turtles, "Turtles"}};
    }
};

}  // namespace game
