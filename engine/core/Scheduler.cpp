#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {

// Waits compare against the accumulated frame time; the small slack keeps a wait
// of 0.1 s at 1/60 s steps from slipping a frame on rounding.
static constexpr double kWaitSlack = 1e-7;

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    promise.resumeAt = (promise.scheduler != nullptr ? promise.scheduler->now() : 0.0) + seconds;
}

Scheduler::~Scheduler() { Clear(); }

RoutineId Scheduler::Start(Behaviour& host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    h.promise().scheduler = this;
    RoutineId id = ++nextId_;
    slots_.push_back(Slot{id, &host, h, false});
    RunSlot(slots_.size() - 1);
    return id;
}

namespace {
// Counts a resumption in progress for as long as it runs, however it ends.
struct Running {
    explicit Running(int& count) : count_(count) { ++count_; }
    ~Running() { --count_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& count_;
};
}  // namespace

// Resumes one routine (which may start further ones, growing slots_); one that
// ends is stopped, and so is one that throws, before its exception goes on.
void Scheduler::ResumeSlot(size_t index) {
    Routine::Handle h = slots_[index].handle;
    try {
        h.resume();
    } catch (...) {
        slots_[index].stopped = true;
        throw;
    }
    if (h.done()) slots_[index].stopped = true;
}

void Scheduler::RunSlot(size_t index) {
    {
        Running running(running_);
        ResumeSlot(index);
    }
    if (running_ == 0) Compact();
}

void Scheduler::Stop(RoutineId id) {
    for (auto& s : slots_)
        if (s.id == id) s.stopped = true;
    if (running_ == 0) Compact();
}

void Scheduler::StopHostedBy(const Behaviour& host) {
    for (auto& s : slots_)
        if (s.host == &host) s.stopped = true;
    if (running_ == 0) Compact();
}

void Scheduler::StopBelow(const Object& object) {
    for (auto& s : slots_) {
        for (const Object* o = &s.host->object(); o != nullptr; o = o->parent()) {
            if (o == &object) {
                s.stopped = true;
                break;
            }
        }
    }
    if (running_ == 0) Compact();
}

void Scheduler::Resume() {
    double now = clock_ + kWaitSlack;
    {
        Running running(running_);
        // Routines started while resuming are appended and wait their own turn.
        size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            if (slots_[i].stopped || slots_[i].handle.promise().resumeAt > now) continue;
            if (!slots_[i].host->object().activeInHierarchy()) {
                slots_[i].stopped = true;
                continue;
            }
            ResumeSlot(i);
        }
    }
    if (running_ == 0) Compact();
}

void Scheduler::Compact() {
    if (std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.stopped; })) return;
    auto dead = std::stable_partition(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.stopped; });
    doomed_.clear();
    for (auto it = dead; it != slots_.end(); ++it) doomed_.push_back(it->handle);
    slots_.erase(dead, slots_.end());
    // Destroying a frame runs destructors of its locals; do it after the list is consistent.
    for (auto h : doomed_) h.destroy();
}

void Scheduler::Clear() {
    for (auto& s : slots_) s.stopped = true;
    if (running_ == 0) Compact();
}

}  // namespace eng
