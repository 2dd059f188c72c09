#pragma once
// A blocking connection to a Redis server holding the shared boards, one sorted
// set per board ("mirefen:leaderboard:BOARD", member the player, score the best).
// Every call, from sending the command to the last byte of its reply, waits at
// most the timeout given to Connect, and ends at once when the stop signal is
// raised. A reply counts only when it is the kind the command gives on success
// (ZADD an integer, ZREVRANGE a list, AUTH "OK"), and a reply larger than
// kMaxReplyBytes is refused unread. Used off the game thread by the courier, and
// by the leaderboards command.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/BoardBook.h"
#include "engine/services/DeadlineSocket.h"
#include "engine/services/RedisAddress.h"

struct redisReader;

namespace eng {

class RedisClient {
public:
    // What ended the last call that failed.
    enum class Trouble {
        kNone,
        kNoAnswer,  // not reached, no answer in time, or an answer that is not a reply to the command
        kDropped,   // the server closed the connection
        kBusy,      // an error reply that may pass later: BUSY, LOADING, OOM, READONLY, max clients, ...
        kRefused,   // an error reply the command can never get past (see NeverPasses)
        kStopped,   // the stop signal was raised
    };
    // 1 MiB: a board of some 40,000 players.
    static constexpr size_t kMaxReplyBytes = size_t(1) << 20;

    // stop, when given, ends every wait of this client the moment it is raised.
    explicit RedisClient(const StopSignal* stop = nullptr);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // Connects and signs in when the address has a password. Messages name the
    // server by its shown address only.
    bool Connect(const RedisAddress& address, double timeoutSeconds, std::string& error);
    bool connected() const { return socket_.open(); }
    void Close();
    Trouble trouble() const { return trouble_; }

    // Raises the player's best on board to value; a lower value changes nothing.
    bool KeepBest(const std::string& board, const std::string& player, int64_t value, std::string& error);
    // The whole board, best first; equal values by player name.
    bool Entries(const std::string& board, std::vector<BoardEntry>& out, std::string& error);

    static std::string KeyOf(const std::string& board) { return "mirefen:leaderboard:" + board; }
    // Whether an error reply says the command can never succeed on this server:
    // the key holds something else (WRONGTYPE), the user may not write it
    // (NOPERM), or the server does not take the command as sent (ERR: unknown
    // command, syntax, a server older than 6.2), except "ERR max number of
    // clients reached". Every other code, known or not, may pass later.
    static bool NeverPasses(const std::string& errorReply);

private:
    struct Reply;
    // Sends one command and reads its reply, which must be of type expected.
    std::unique_ptr<Reply> Command(const std::vector<std::string>& words, int expected, std::string& error);
    std::unique_ptr<Reply> ReadReply(DeadlineSocket::Clock::time_point deadline, std::string& error);
    // Notes a failure of the socket, closing the connection.
    std::unique_ptr<Reply> Lost(DeadlineSocket::Outcome outcome, const std::string& why, std::string& error);
    std::unique_ptr<Reply> Broken(const std::string& what, std::string& error);

    DeadlineSocket socket_;
    redisReader* reader_ = nullptr;
    std::chrono::milliseconds timeout_{2000};
    std::string shown_;
    Trouble trouble_ = Trouble::kNone;
};

}  // namespace eng
