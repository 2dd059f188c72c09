/*
 * Prints the boards from one of two sources, in the order of the game's own board list whichever
 * source is used. A filled address means asking the server board by board; an empty one means
 * reading the save in one go. The exit code is 2 for a bad address, 1 when connecting or reading
 * fails, and 0 otherwise.
 */
#include "app/LeaderboardsCommand.h"

#include <algorithm>

#include "app/Services.h"
#include "engine/services/PlayerProfile.h"
#include "engine/services/RedisClient.h"
#include "game/shell/LeaderboardIds.h"

namespace {

void Print(const std::string& board, const std::vector<eng::BoardEntry>& entries, std::ostream& out) {
    // A name from a shared server may hold anything; a listing line stays one line.
    for (const eng::BoardEntry& e : entries)
        out << board << '\t' << eng::WithoutControls(e.player) << '\t' << e.value << '\n';
}

}  // namespace

int RunLeaderboardsCommand(const Options& options, const std::string& savePath, std::ostream& out, std::ostream& err) {
    std::optional<eng::RedisAddress> shared;
    std::string error;
    if (!SharedBoardsAddress(options, shared, error)) {
        err << "mirefen leaderboards: " << error << '\n';
        return 2;
    }
    const auto boards = game::LeaderboardIds::Boards();
    if (shared) {
        eng::RedisClient client;
        if (!client.Connect(*shared, 3.0, error)) {
            err << "mirefen leaderboards: " << error << '\n';
            return 1;
        }
        for (const eng::BoardTitle& board : boards) {
            std::vector<eng::BoardEntry> entries;
            // Each board is printed as soon as it is fetched, so a failure partway returns 1 with
            // the earlier boards already written to `out`.
            if (!client.Entries(board.id, entries, error)) {
                err << "mirefen leaderboards: " << error << '\n';
                return 1;
            }
            Print(board.id, entries, out);
        }
        return 0;
    }
    std::vector<std::pair<std::string, std::vector<eng::BoardEntry>>> kept;
    if (!eng::BoardBook::Read(savePath, kept, error)) {
        err << "mirefen leaderboards: " << error << '\n';
        return 1;
    }
    for (const eng::BoardTitle& board : boards) {
        auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& b) { return b.first == board.id; });
        // A board the save does not hold prints nothing and is no error.
        if (found != kept.end()) Print(board.id, found->second, out);
    }
    return 0;
}
