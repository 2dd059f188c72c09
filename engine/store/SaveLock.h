#pragma once
// An advisory lock that says "this save is in use": the game holds it on its
// save for as long as it runs, and the progress command takes it before an
// edit, so an edit is never reported as done and then overwritten by the
// game's own copy of the values.
//
// The lock is flock() on the save file itself, which never meets SQLite's own
// byte-range locks. One caution comes with a second descriptor on a database
// file: closing it drops every POSIX lock the process holds on that file, so
// the lock must outlive the SQLite connection (the store declares it first).
#include <stdexcept>
#include <string>

namespace eng {

// Thrown when another process holds the save.
struct SaveInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SaveLock {
public:
    SaveLock() = default;
    // Locks the file at path, creating it empty when it does not exist. Throws
    // SaveInUse when another process holds it, std::runtime_error when the file
    // cannot be opened at all (a folder in the way, no permission).
    static SaveLock Take(const std::string& path);
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng
