#pragma once
// Runs the timed routines of a world in start order.
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Behaviour;
class Object;

class Scheduler {
public:
    explicit Scheduler(const double& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Registers the routine on its host and runs its first part at once.
    RoutineId Start(Behaviour& host, Routine routine);
    void Stop(RoutineId id);
    void StopHostedBy(const Behaviour& host);
    // Stops every routine whose host lives on this object or below it.
    void StopBelow(const Object& object);
    // Resumes every routine whose wait is over, in start order.
    void Resume();
    void Clear();
    double now() const { return clock_; }

private:
    struct Slot {
        RoutineId id;
        Behaviour* host;
        Routine::Handle handle;
        bool stopped;
    };
    void RunSlot(size_t index);
    void ResumeSlot(size_t index);
    void Compact();

    const double& clock_;
    std::vector<Slot> slots_;
    std::vector<Routine::Handle> doomed_;  // scratch for Compact
    RoutineId nextId_ = 0;
    int running_ = 0;
};

}  // namespace eng
