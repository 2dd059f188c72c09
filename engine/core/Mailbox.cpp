/*
 * Collects callbacks under a lock and runs them in posting order outside it, so a callback may
 * itself Post; that one waits for the next Deliver.
 */
#include "engine/core/Mailbox.h"

namespace eng {

void Mailbox::Post(std::function<void()> completion) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(completion));
}

void Mailbox::Deliver() {
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return;
        running_.swap(posted_);
    }
    for (auto& completion : running_) completion();
    running_.clear();
}

}  // namespace eng
