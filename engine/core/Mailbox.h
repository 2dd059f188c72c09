#pragma once
// Completions posted from any thread, run on the game thread at one fixed point
// of the frame (World::Frame, right after input is sampled). Services post their
// callbacks here so the game never sees a call from another thread, nor one in
// the middle of its own frame.
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class Mailbox {
public:
    // Any thread.
    void Post(std::function<void()> completion);
    // Game thread: runs what was posted before the call, in posting order. A
    // completion that posts again is run at the next delivery.
    void Deliver();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;  // kept to reuse its storage
};

}  // namespace eng
