#include "engine/services/RedisCourier.h"

#include <algorithm>
#include <memory>

#include "engine/core/Mailbox.h"

namespace eng {
namespace {

constexpr std::chrono::milliseconds kFirstBackoff{250};
constexpr std::chrono::milliseconds kLongestBackoff{2000};

bool SameSlot(const HeldReport& a, const HeldReport& b) { return a.board == b.board && a.player == b.player; }

}  // namespace

RedisCourier::RedisCourier(RedisAddress address, Mailbox& mailbox, Events events, double timeoutSeconds)
    : address_(std::move(address)), mailbox_(mailbox), events_(std::move(events)), timeoutSeconds_(timeoutSeconds) {
    worker_ = std::thread([this] { Work(); });
}

RedisCourier::~RedisCourier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Ends the wait of a call on the wire too: the worker gives up on its reply.
    stop_.Raise();
    wake_.notify_all();
    worker_.join();
}

void RedisCourier::Send(const HeldReport& report) {
    {
        std::lock_guard lock(mutex_);
        auto same = std::find_if(queue_.begin(), queue_.end(), [&](const HeldReport& r) { return SameSlot(r, report); });
        if (same == queue_.end())
            queue_.push_back(report);
        else
            same->value = std::max(same->value, report.value);
    }
    wake_.notify_all();
}

void RedisCourier::Fetch(std::vector<std::string> boards, Fetched done) {
    {
        std::lock_guard lock(mutex_);
        fetches_.emplace_back(std::move(boards), std::move(done));
    }
    wake_.notify_all();
}

size_t RedisCourier::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void RedisCourier::Note(const std::string& message) {
    if (events_.note) mailbox_.Post([note = events_.note, message] { note(message); });
}

RedisClient::Trouble RedisCourier::Attempt(const std::function<bool(std::string& error)>& call, std::string& error) {
    bool reused = client_->connected();
    if (!reused && !client_->Connect(address_, timeoutSeconds_, error)) return client_->trouble();
    if (call(error)) return RedisClient::Trouble::kNone;
    if (!reused || client_->trouble() != RedisClient::Trouble::kDropped) return client_->trouble();
    if (!client_->Connect(address_, timeoutSeconds_, error)) return client_->trouble();
    return call(error) ? RedisClient::Trouble::kNone : client_->trouble();
}

void RedisCourier::Work() {
    RedisClient client(&stop_);
    client_ = &client;
    std::unique_lock lock(mutex_);
    while (true) {
        // Waits for work, and after a failure for the back-off to pass (a fetch does not wait).
        wake_.wait_for(lock, backoff_.count() > 0 ? backoff_ : std::chrono::milliseconds(3600000), [&] {
            return stopping_ || !fetches_.empty() || (backoff_.count() == 0 && !queue_.empty());
        });
        if (stopping_) break;
        if (!fetches_.empty()) {
            auto fetch = std::move(fetches_.front());
            fetches_.erase(fetches_.begin());
            lock.unlock();
            ServeFetch(std::move(fetch.first), std::move(fetch.second));
            lock.lock();
            continue;
        }
        if (queue_.empty()) {
            backoff_ = std::chrono::milliseconds(0);
            continue;
        }
        HeldReport next = queue_.front();
        lock.unlock();
        DeliverOne(std::move(next));
        lock.lock();
    }
    client_ = nullptr;
}

void RedisCourier::DeliverOne(HeldReport report) {
    std::string error;
    auto trouble = Attempt(
        [&](std::string& why) { return client_->KeepBest(report.board, report.player, report.value, why); }, error);
    std::lock_guard lock(mutex_);
    using Trouble = RedisClient::Trouble;
    if (trouble == Trouble::kStopped) return;
    if (trouble == Trouble::kRefused) {
        // The server can never take this one report (its key holds something
        // else, the user may not write it): the others still go. It is not sent
        // again this session and stays in the save's outbox.
        auto same = std::find(queue_.begin(), queue_.end(), report);
        if (same != queue_.end()) queue_.erase(same);
        Note("the shared boards at " + address_.Shown() + " refused the " + report.board + " report: " + error +
             "; it is kept in the save");
        return;
    }
    if (trouble == Trouble::kBusy) error = "the shared boards at " + address_.Shown() + " answered " + error;
    if (trouble != Trouble::kNone) return Troubled(error);
    backoff_ = std::chrono::milliseconds(0);
    if (!reachable_) {
        reachable_ = true;
        Note("the shared boards at " + address_.Shown() + " answer again");
    }
    // A higher report for the same slot may have come in meanwhile; it stays queued.
    auto same = std::find_if(queue_.begin(), queue_.end(), [&](const HeldReport& r) { return SameSlot(r, report); });
    if (same != queue_.end() && same->value <= report.value) queue_.erase(same);
    if (events_.delivered) mailbox_.Post([delivered = events_.delivered, report] { delivered(report); });
}

void RedisCourier::Troubled(const std::string& error) {
    backoff_ = std::clamp(backoff_ * 2, kFirstBackoff, kLongestBackoff);
    if (!reachable_) return;
    reachable_ = false;
    Note(error + "; reports are kept and sent when it takes them");
}

void RedisCourier::ServeFetch(std::vector<std::string> boards, Fetched done) {
    std::vector<std::vector<BoardEntry>> result(boards.size());
    std::string error;
    auto trouble = Attempt(
        [&](std::string& why) {
            for (size_t i = 0; i < boards.size(); ++i)
                if (!client_->Entries(boards[i], result[i], why)) return false;
            return true;
        },
        error);
    if (trouble == RedisClient::Trouble::kStopped || !done) return;
    bool ok = trouble == RedisClient::Trouble::kNone;
    mailbox_.Post([done = std::move(done), ok, result = std::move(result)]() mutable { done(ok, std::move(result)); });
}

}  // namespace eng
