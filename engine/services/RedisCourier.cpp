#include "engine/services/RedisCourier.h"

#include <algorithm>
#include <memory>

#include "engine/core/Mailbox.h"
#include "engine/services/RedisClient.h"

namespace eng {
namespace {

constexpr std::chrono::milliseconds kFirstBackoff{250};
constexpr std::chrono::milliseconds kLongestBackoff{2000};

bool SameSlot(const HeldReport& a, const HeldReport& b) { return a.board == b.board && a.player == b.player; }

}  // namespace

RedisCourier::RedisCourier(RedisAddress address, Mailbox& mailbox, Events events)
    : address_(std::move(address)), mailbox_(mailbox), events_(std::move(events)) {
    worker_ = std::thread([this] { Work(); });
}

RedisCourier::~RedisCourier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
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

void RedisCourier::Post(std::function<void()> completion) { mailbox_.Post(std::move(completion)); }

bool RedisCourier::Connected(std::string& error) {
    if (client_->connected()) return true;
    if (client_->Connect(address_, kTimeoutSeconds, error)) return true;
    return false;
}

void RedisCourier::Work() {
    RedisClient client;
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
    bool ok = Connected(error) && client_->KeepBest(report.board, report.player, report.value, error);
    std::lock_guard lock(mutex_);
    if (!ok && client_->connected()) {
        // The server answered and refused this one report (its key holds something
        // else, the user may not write it): the others still go. It is not sent
        // again this session and stays in the save's outbox.
        auto same = std::find(queue_.begin(), queue_.end(), report);
        if (same != queue_.end()) queue_.erase(same);
        std::string message = "the shared boards at " + address_.Shown() + " refused the " + report.board +
                              " report: " + error + "; it is kept in the save";
        if (events_.note) Post([note = events_.note, message] { note(message); });
        return;
    }
    if (!ok) {
        client_->Close();
        backoff_ = std::clamp(backoff_ * 2, kFirstBackoff, kLongestBackoff);
        if (reachable_) {
            reachable_ = false;
            std::string message = error + "; reports are kept and sent when it answers";
            if (events_.note) Post([note = events_.note, message] { note(message); });
        }
        return;
    }
    backoff_ = std::chrono::milliseconds(0);
    if (!reachable_) {
        reachable_ = true;
        std::string message = "the shared boards at " + address_.Shown() + " answer again";
        if (events_.note) Post([note = events_.note, message] { note(message); });
    }
    // A higher report for the same slot may have come in meanwhile; it stays queued.
    auto same = std::find_if(queue_.begin(), queue_.end(), [&](const HeldReport& r) { return SameSlot(r, report); });
    if (same != queue_.end() && same->value <= report.value) queue_.erase(same);
    if (events_.delivered) Post([delivered = events_.delivered, report] { delivered(report); });
}

void RedisCourier::ServeFetch(std::vector<std::string> boards, Fetched done) {
    std::vector<std::vector<BoardEntry>> result(boards.size());
    std::string error;
    bool ok = Connected(error);
    for (size_t i = 0; ok && i < boards.size(); ++i) ok = client_->Entries(boards[i], result[i], error);
    if (!ok) client_->Close();
    if (done) Post([done = std::move(done), ok, result = std::move(result)]() mutable { done(ok, std::move(result)); });
}

}  // namespace eng
