#pragma once
// Carries reports to the shared boards on a thread of its own, so the game
// thread never waits on the network: Send and Fetch only queue work. While the
// server is down, slow or drops the connection, reports wait in the queue (and,
// through the caller, in the save) and go out once it answers; attempts back
// off from 0.25 s to 2 s. Every result comes back through the mailbox, on the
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

namespace eng {

class Mailbox;
class RedisClient;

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

    RedisCourier(RedisAddress address, Mailbox& mailbox, Events events);
    // Stops once the call on the wire (at most the timeout) is over; what is not
    // delivered stays in the save for the next launch.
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
    // One attempt to deliver the queue's first report or serve a fetch.
    bool Connected(std::string& error);
    void DeliverOne(HeldReport report);
    void ServeFetch(std::vector<std::string> boards, Fetched done);
    void Post(std::function<void()> completion);

    RedisAddress address_;
    Mailbox& mailbox_;
    Events events_;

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
