#pragma once
// A flag one thread raises to end another's waits on the network at once: every
// wait that watches it (poll on fd()) wakes when it is raised, and every later
// one ends before it starts. It stays raised.
namespace eng {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Any thread.
    void Raise();
    bool raised() const;
    // Readable once raised; for poll.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace eng
