#pragma once
// A TCP connection whose every wait (looking the host up, connecting, sending,
// receiving) ends at a deadline, or at once when its stop signal is raised, so
// nothing the server or the network does, or fails to do, can hold up the
// thread that uses it for longer.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

struct addrinfo;

namespace eng {

class StopSignal;

class DeadlineSocket {
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome {
        kDone,
        kTimedOut,
        kStopped,
        kClosed,  // the other end closed or reset the connection
        kFailed,  // could not connect, or another error of the system
    };

    // stop may be null: then only deadlines end the waits.
    explicit DeadlineSocket(const StopSignal* stop) : stop_(stop) {}
    ~DeadlineSocket() { Close(); }
    DeadlineSocket(const DeadlineSocket&) = delete;
    DeadlineSocket& operator=(const DeadlineSocket&) = delete;

    // Every failure but kDone leaves the socket closed, with a reason in why.
    Outcome Connect(const std::string& host, int port, Clock::time_point deadline, std::string& why);
    bool open() const { return fd_ >= 0; }
    void Close();
    // All of bytes.
    Outcome Send(std::string_view bytes, Clock::time_point deadline, std::string& why);
    // Some bytes, at most size, as soon as there are any.
    Outcome Receive(char* buffer, size_t size, size_t& received, Clock::time_point deadline, std::string& why);

private:
    // Waits until fd is ready for events (POLLIN, POLLOUT), the deadline or the stop.
    Outcome Await(int fd, short events, Clock::time_point deadline, std::string& why);
    // The same for the socket, closing it unless it is ready.
    Outcome Wait(short events, Clock::time_point deadline, std::string& why);
    // The host's addresses, to be freed with freeaddrinfo.
    Outcome Resolve(const std::string& host, int port, Clock::time_point deadline, addrinfo*& found,
                    std::string& why);
    // Closes the socket; both give outcome with its reason in why.
    Outcome Fail(Outcome outcome, std::string reason, std::string& why);
    static Outcome Because(Outcome outcome, std::string reason, std::string& why);

    const StopSignal* stop_;
    int fd_ = -1;
};

}  // namespace eng
