#pragma once
// Counts the disk syncs SQLite makes: while one lives, every database opened
// goes through a file system of its own, wrapped round the default one, that
// counts the syncs of each file it opens. One at a time.
#include <atomic>

namespace testing_support {

class SyncCounter {
public:
    SyncCounter();   // becomes SQLite's default file system
    ~SyncCounter();  // gives the default back
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    int syncs() const;
};

}  // namespace testing_support
