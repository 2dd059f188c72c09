#pragma once
// Carries reports to the shared boards on a thread of its own, so the game
// thread never waits on the network: Send and Fetch only queue work. While the
// server is down, slow, drops the connection or answers with an error that may
// pass (BUSY, LOADING, OOM, READONLY, max clients), reports wait in the queue
// (and, through the caller, in the save) and go out once it takes them;
// attempts back off from 0.25 s to 2 s. Only a report the server can never take
// (see RedisClient::NeverPasses) is set aside for the session. A connection the
// server closed while it sat unused (the server restarted) is opened again at
// once, without a word. Every result comes back through the mailbox, on the
// game thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/BoardBook.h"
#include "engine/services/RedisAddress.h"
#include "engine/services/RedisClient.h"
#include "engine/services/StopSignal.h"

namespace eng {

class Mailbox;

class RedisCourier {
public:
    struct Events {
        // A report the server now holds.
        std::function<void(const HeldReport&)> delivered;
        // Once when the server stops answering, once when it answers again, and
        // when it refuses a report.
        std::function<void(const std::string& message)> note;
    };
    using Fetched = std::function<void(bool ok, std::vector<std::vector<BoardEntry>> boards)>;

    static constexpr double kTimeoutSeconds = 2.0;

    // timeoutSeconds bounds each call to the server.
    RedisCourier(RedisAddress address, Mailbox& mailbox, Events events, double timeoutSeconds = kTimeoutSeconds);
    // Stops at once, without waiting for the reply to a call on the wire; what is
    // not delivered stays in the save for the next launch.
    ~RedisCourier();
    RedisCourier(const RedisCourier&) = delete;
    RedisCourier& operator=(const RedisCourier&) = delete;

    // Queues a report; one waiting for the same board and player is raised instead.
    void Send(const HeldReport& report);
    // Reads these boards; fails, after at most the timeout, when the server
    // cannot be reached.
    void Fetch(std::vector<std::string> boards, Fetched done);
    // Reports not delivered yet, the one on the wire included.
    size_t waiting() const;

private:
    void Work();
    // Connects if needed and makes the call; a connection the server closed while
    // it sat unused gets one fresh try at once.
    RedisClient::Trouble Attempt(const std::function<bool(std::string& error)>& call, std::string& error);
    void DeliverOne(HeldReport report);
    void ServeFetch(std::vector<std::string> boards, Fetched done);
    // After a failed delivery that may pass later: back off, and say so once.
    void Troubled(const std::string& error);
    void Note(const std::string& message);

    RedisAddress address_;
    Mailbox& mailbox_;
    Events events_;
    double timeoutSeconds_;
    StopSignal stop_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<HeldReport> queue_;
    std::vector<std::pair<std::vector<std::string>, Fetched>> fetches_;
    bool stopping_ = false;

    // The worker's own; never touched by the game thread.
    RedisClient* client_ = nullptr;
    bool reachable_ = true;
    std::chrono::milliseconds backoff_{0};
    std::thread worker_;
};

}  // namespace eng
