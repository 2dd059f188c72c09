#pragma once
// A blocking connection to a Redis server holding the shared boards, one sorted
// set per board ("mirefen:leaderboard:BOARD", member the player, score the best).
// Every call waits at most the timeout given to Connect. Used off the game
// thread by the courier, and by the leaderboards command.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/BoardBook.h"
#include "engine/services/RedisAddress.h"

struct redisContext;

namespace eng {

class RedisClient {
public:
    RedisClient();
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // Connects and signs in when the address has a password. Messages name the
    // server by its shown address only.
    bool Connect(const RedisAddress& address, double timeoutSeconds, std::string& error);
    bool connected() const { return context_ != nullptr; }
    void Close();

    // Raises the player's best on board to value; a lower value changes nothing.
    bool KeepBest(const std::string& board, const std::string& player, int64_t value, std::string& error);
    // The whole board, best first; equal values by player name.
    bool Entries(const std::string& board, std::vector<BoardEntry>& out, std::string& error);

    static std::string KeyOf(const std::string& board) { return "mirefen:leaderboard:" + board; }

private:
    // Sends one command; a reply of the wrong kind or a dropped connection closes it.
    struct Reply;
    std::unique_ptr<Reply> Command(const std::vector<std::string>& words, std::string& error);

    redisContext* context_ = nullptr;
    std::string shown_;
};

}  // namespace eng
