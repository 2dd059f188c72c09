#pragma once
// One player's game with shared boards, for tests against a real redis-server:
// a headless world, the boards kept in a book, and the shared services, signed in.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/SharedServices.h"
#include "tests/support/RedisServer.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

struct BoardsPlayer {
    TestWorld tw;
    std::unique_ptr<eng::BoardBook> book;
    std::unique_ptr<eng::SharedGameServices> services;

    BoardsPlayer(const std::string& name, const std::string& url, const std::string& bookPath = ":memory:",
                 double timeoutSeconds = eng::RedisCourier::kTimeoutSeconds);
    void Report(int64_t value, const char* board = "highscore") { services->ReportScore(value, board, {}); }
    // Plays frames until done() holds; false if it never does.
    template <class Done>
    bool RunUntil(Done done) {
        for (int i = 0; i < 1500; ++i) {
            tw.Run(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Plays frames until every report has reached the server and its completion is in.
    bool Settle() {
        return RunUntil([&] { return services->courier().waiting() == 0 && book->Held().empty(); });
    }
    // Whether some line of the game log holds text.
    bool Logged(const std::string& text);
};

// The board as the server holds it.
std::vector<eng::BoardEntry> OnServer(const RedisServer& server, const std::string& board);

}  // namespace testing_support
