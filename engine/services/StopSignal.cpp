#include "engine/services/StopSignal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace eng {

StopSignal::StopSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw std::runtime_error("cannot make a stop signal for the shared boards");
}

StopSignal::~StopSignal() { ::close(fd_); }

void StopSignal::Raise() {
    const uint64_t one = 1;
    // The counter only grows and is never read, so it stays readable.
    [[maybe_unused]] ssize_t written = ::write(fd_, &one, sizeof one);
}

bool StopSignal::raised() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

}  // namespace eng
