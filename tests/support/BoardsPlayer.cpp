/*
 * Signs a headless player in to boards shared through a Redis server, and reads a board straight
 * from that server for tests to compare.
 */
#include "tests/support/BoardsPlayer.h"

#include "engine/services/RedisClient.h"
#include "game/shell/LeaderboardIds.h"

namespace testing_support {

BoardsPlayer::BoardsPlayer(const std::string& name, const std::string& url, const std::string& bookPath,
                           double timeoutSeconds) {
    std::string error;
    book = eng::BoardBook::Open(bookPath, error);
    auto address = eng::RedisAddress::Parse(url, error);
    // bookPath must open and url must parse, because both results are dereferenced here.
    services = std::make_unique<eng::SharedGameServices>(tw.world, *book, name, game::LeaderboardIds::Boards(),
                                                         *address, timeoutSeconds);
    // The world gets a plain pointer; the unique_ptr member stays the owner.
    tw.world.gameServices = services.get();
    services->SignIn({});
    tw.Run(1);
}

bool BoardsPlayer::Logged(const std::string& text) {
    for (const std::string& line : tw.world.log().lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::vector<eng::BoardEntry> OnServer(const RedisServer& server, const std::string& board) {
    std::string error;
    // A connection of its own, so the entries come from the server and not from a player's book.
    eng::RedisClient client;
    std::vector<eng::BoardEntry> entries;
    EXPECT_TRUE(client.Connect(*eng::RedisAddress::Parse(server.Url(), error), 2.0, error)) << error;
    EXPECT_TRUE(client.Entries(board, entries, error)) << error;
    return entries;
}

}  // namespace testing_support
