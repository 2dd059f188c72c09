/*
 * Runs a TCP connection on a non-blocking descriptor and waits with poll on two descriptors at
 * once: the one in use and the stop signal's. Connect resolves the host and tries its addresses in
 * turn until one accepts. Send and Receive make the system call first and wait only when it would
 * block. The deadline is a point in time shared by all the waits of a call, so retries and partial
 * progress do not extend it. After a failure the caller has to connect again.
 */
#include "engine/services/DeadlineSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/services/StopSignal.h"

namespace eng {

void DeadlineSocket::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Forgetting the number keeps a second Close, such as the destructor's, from closing a
    // descriptor the system has since reused.
    fd_ = -1;
}

// Callers build the reason from errno before this runs, so closing the socket cannot alter it.
DeadlineSocket::Outcome DeadlineSocket::Fail(Outcome outcome, std::string reason, std::string& why) {
    Close();
    return Because(outcome, std::move(reason), why);
}

DeadlineSocket::Outcome DeadlineSocket::Because(Outcome outcome, std::string reason, std::string& why) {
    why = std::move(reason);
    return outcome;
}

DeadlineSocket::Outcome DeadlineSocket::Await(int fd, short events, Clock::time_point deadline, std::string& why) {
    while (true) {
        // Rounded up, so that 0.4 ms left polls for 1 ms instead of counting as over. It is worked
        // out anew on each pass, so interrupting signals do not lengthen the wait.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Because(Outcome::kTimedOut, "no answer in time", why);
        // poll ignores a negative descriptor and reports no events for it, so a null stop needs no
        // separate path.
        pollfd watched[2] = {{fd, events, 0}, {stop_ != nullptr ? stop_->fd() : -1, POLLIN, 0}};
        int ready = ::poll(watched, 2, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Because(Outcome::kFailed, std::strerror(errno), why);
        // Looked at first, so the stop wins when both are ready.
        if (watched[1].revents != 0) return Because(Outcome::kStopped, "stopped", why);
        // Errors and hang-ups also count as ready; the caller's next system call finds out which
        // it was.
        if (watched[0].revents != 0) return Outcome::kDone;
    }
}

DeadlineSocket::Outcome DeadlineSocket::Wait(short events, Clock::time_point deadline, std::string& why) {
    Outcome outcome = Await(fd_, events, deadline, why);
    if (outcome != Outcome::kDone) Close();
    return outcome;
}

namespace {

// A host name's lookup, shared by the caller and the thread that asks the
// resolver; whichever lets go last frees it.
struct Lookup {
    // The count stays readable after the write, so an answer that comes before the poll begins is
    // not missed.
    int ready = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);  // readable once answered
    std::mutex mutex;
    int rc = EAI_SYSTEM;
    addrinfo* found = nullptr;
    // Frees an answer nobody took, as when it arrives after the caller has given up.
    ~Lookup() {
        if (found != nullptr) ::freeaddrinfo(found);
        if (ready >= 0) ::close(ready);
    }
};

// Either IP family will do. Naming the socket type keeps the resolver from listing an address once
// per type.
addrinfo StreamHints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

}  // namespace

// An address needs no lookup. A name is looked up on a thread of its own, so
// that the wait for the system's resolver ends at the deadline or the stop like
// every other: a resolver that hangs keeps only that thread, which holds nothing
// but the lookup.
DeadlineSocket::Outcome DeadlineSocket::Resolve(const std::string& host, int port, Clock::time_point deadline,
                                                addrinfo*& found, std::string& why) {
    const std::string service = std::to_string(port);
    addrinfo numeric = StreamHints(AI_NUMERICHOST);
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &numeric, &found);
    if (rc == 0) return Outcome::kDone;
    // With AI_NUMERICHOST this code means only that host is not a numeric address, so it may be a
    // name. Other errors are final.
    if (rc != EAI_NONAME) return Because(Outcome::kFailed, ::gai_strerror(rc), why);
    auto lookup = std::make_shared<Lookup>();
    if (lookup->ready < 0) return Because(Outcome::kFailed, std::strerror(errno), why);
    // Everything is captured by value, because the caller may have returned by the time the
    // resolver answers.
    std::thread([lookup, host, service] {
        addrinfo hints = StreamHints(0);
        addrinfo* answer = nullptr;
        int result = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &answer);
        std::lock_guard lock(lookup->mutex);
        lookup->rc = result;
        lookup->found = answer;
        const uint64_t one = 1;
        // Written last, once the result is stored. A caller woken by it still waits for the mutex,
        // so it never sees half an answer.
        [[maybe_unused]] ssize_t written = ::write(lookup->ready, &one, sizeof one);
    }).detach();
    // Await and not Wait, as this descriptor belongs to the lookup and not to the socket.
    if (Outcome waited = Await(lookup->ready, POLLIN, deadline, why); waited != Outcome::kDone) return waited;
    std::lock_guard lock(lookup->mutex);
    if (lookup->rc != 0) return Because(Outcome::kFailed, ::gai_strerror(lookup->rc), why);
    // Takes the list out of the lookup, whose destructor would otherwise free it while the caller
    // uses it.
    found = std::exchange(lookup->found, nullptr);
    return Outcome::kDone;
}

DeadlineSocket::Outcome DeadlineSocket::Connect(const std::string& host, int port, Clock::time_point deadline,
                                                std::string& why) {
    Close();
    // Checked before the lookup, so a stop already raised starts no resolver thread.
    if (stop_ != nullptr && stop_->raised()) return Fail(Outcome::kStopped, "stopped", why);
    addrinfo* found = nullptr;
    if (Outcome looked = Resolve(host, port, deadline, found, why); looked != Outcome::kDone) return looked;
    std::string reason = "no address";
    Outcome outcome = Outcome::kFailed;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        fd_ = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd_ < 0) {
            reason = std::strerror(errno);
            continue;
        }
        if (::connect(fd_, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                // Closes this address's socket before the next one overwrites fd_, and keeps the
                // reason in case no address is left.
                Fail(Outcome::kFailed, std::strerror(errno), reason);
                continue;
            }
            outcome = Wait(POLLOUT, deadline, reason);
            if (outcome != Outcome::kDone) break;  // the deadline or the stop ends the whole attempt
            // Becoming writable only means the attempt has ended; SO_ERROR tells whether it
            // connected.
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                outcome = Fail(Outcome::kFailed, std::strerror(error), reason);
                continue;
            }
        }
        // Sends small writes at once instead of holding them back to be joined with later ones.
        int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        outcome = Outcome::kDone;
        break;
    }
    ::freeaddrinfo(found);
    if (outcome != Outcome::kDone) return Fail(outcome, reason, why);
    return Outcome::kDone;
}

// The view shrinks as the system accepts bytes: if 600 of 1000 are taken, the next pass offers the
// remaining 400. Empty input is done at once, even on a closed socket.
DeadlineSocket::Outcome DeadlineSocket::Send(std::string_view bytes, Clock::time_point deadline, std::string& why) {
    while (!bytes.empty()) {
        if (fd_ < 0) return Fail(Outcome::kFailed, "not connected", why);
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; the signal sent otherwise
        // would by default end the process.
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(size_t(sent));
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (Outcome waited = Wait(POLLOUT, deadline, why); waited != Outcome::kDone) return waited;
            continue;
        }
        if (errno == EPIPE || errno == ECONNRESET) return Fail(Outcome::kClosed, "the server closed it", why);
        return Fail(Outcome::kFailed, std::strerror(errno), why);
    }
    return Outcome::kDone;
}

// size must be above zero, because a result of 0 is taken as the server closing. Bytes already
// waiting are returned even past the deadline, since the clock is read only when a wait is needed.
DeadlineSocket::Outcome DeadlineSocket::Receive(char* buffer, size_t size, size_t& received,
                                                Clock::time_point deadline, std::string& why) {
    received = 0;
    while (true) {
        if (fd_ < 0) return Fail(Outcome::kFailed, "not connected", why);
        ssize_t got = ::recv(fd_, buffer, size, 0);
        if (got > 0) {
            received = size_t(got);
            return Outcome::kDone;
        }
        if (got == 0) return Fail(Outcome::kClosed, "the server closed it", why);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (Outcome waited = Wait(POLLIN, deadline, why); waited != Outcome::kDone) return waited;
            continue;
        }
        if (errno == ECONNRESET) return Fail(Outcome::kClosed, "the server closed it", why);
        return Fail(Outcome::kFailed, std::strerror(errno), why);
    }
}

}  // namespace eng
