/*
 * Take opens the file, checks it and locks it without waiting, then hands the descriptor to the
 * SaveLock it returns. There is no unlock call: closing the descriptor, on destruction or when
 * another lock is moved in, gives the lock up.
 */
#include "engine/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

SaveLock SaveLock::Take(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open the save file " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw std::runtime_error("cannot open the save file " + path + ": it is not a regular file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw SaveInUse("the save file " + path + " is in use by a running game; close the game first");
        throw std::runtime_error("cannot lock the save file " + path + ": " + std::strerror(error));
    }
    return SaveLock(fd);
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        // Leaves one owner, so the descriptor is not closed twice.
        other.fd_ = -1;
    }
    return *this;
}

}  // namespace eng
