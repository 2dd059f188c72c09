// The web's boards: a page has no TCP connection, so the boards are the local
// ones in the save, and the boards screen says they are this device's.
#include "app/Services.h"
#include "engine/services/LocalServices.h"
#include "game/shell/LeaderboardIds.h"

bool SharedBoardsAddress(const Options& options, std::optional<eng::RedisAddress>&, std::string& error) {
    if (options.leaderboardsUrl.empty()) return true;
    error = "--leaderboards: the web build has only this device's boards";
    return false;
}

std::unique_ptr<eng::GameServices> MakeGameServices(eng::World& world, eng::BoardBook& book, const std::string& player,
                                                    const std::optional<eng::RedisAddress>&) {
    auto local = std::make_unique<eng::LocalGameServices>(world, book, player, game::LeaderboardIds::Boards());
    local->screenNote = eng::BoardScreen::Note::kOwnBoards;
    return local;
}
