/*
 * Puts a pass-through file system in front of SQLite's default one and adds one to a counter for
 * each sync of a file opened through it. SQLite calls the functions here, and they hand the
 * arguments on to the real file system or, for an open file, to the real file's own methods. The
 * counter and both file system records are globals, so a second SyncCounter would reset what the
 * first one is using.
 */
#include "tests/support/SyncCounter.h"

#include <sqlite3.h>

namespace testing_support {
namespace {

std::atomic<int> syncsMade{0};
// Set by the constructor; the forwarders below dereference it without a check.
sqlite3_vfs* real = nullptr;
sqlite3_vfs counting{};

// A file of the counting file system: its own header, then the real file.
struct File {
    sqlite3_file base;
};
// The real file's bytes begin right behind our header, so stepping one File forward lands on them.
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
const sqlite3_io_methods* Methods(sqlite3_file* f) { return Real(f)->pMethods; }

int Close(sqlite3_file* f) { return Methods(f)->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Methods(f)->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) { return Methods(f)->xWrite(Real(f), p, n, at); }
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Methods(f)->xTruncate(Real(f), size); }
// Counted before the call is passed on, so a sync that fails counts too.
int Sync(sqlite3_file* f, int flags) {
    ++syncsMade;
    return Methods(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Methods(f)->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Methods(f)->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Methods(f)->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Methods(f)->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Methods(f)->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Methods(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Methods(f)->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Methods(f)->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Methods(f)->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Methods(f)->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Methods(f)->xShmUnmap(Real(f), remove); }

// Version 2 ends with the shared-memory methods that WAL needs. The two nulls are xFetch and
// xUnfetch, which SQLite calls only from version 3 on.
const sqlite3_io_methods kMethods = {
    2,        Close,       Read,     Write,     Truncate,         Sync,          FileSize,
    Lock,     Unlock,      CheckReservedLock,   FileControl,      SectorSize,    DeviceCharacteristics,
    ShmMap,   ShmLock,     ShmBarrier,          ShmUnmap,         nullptr,       nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    int rc = real->xOpen(real, name, Real(f), flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Ours is therefore
    // set exactly when the real file has methods, and Close never goes through a null table.
    f->pMethods = Real(f)->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
int Randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return real->xSleep(real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

}  // namespace

SyncCounter::SyncCounter() {
    // Looked up before ours becomes the default; afterwards the same lookup would return ours, and
    // each call would forward to itself without end.
    real = sqlite3_vfs_find(nullptr);
    syncsMade = 0;
    counting = {};
    counting.iVersion = 2;
    // SQLite allocates this many bytes per file, so it must cover our header and the real file
    // behind it: an 8-byte header and a real size of 120 would ask for 128.
    counting.szOsFile = int(sizeof(File)) + real->szOsFile;
    counting.mxPathname = real->mxPathname;
    counting.zName = "counting-syncs";
    counting.xOpen = Open;
    counting.xDelete = Delete;
    counting.xAccess = Access;
    counting.xFullPathname = FullPathname;
    counting.xRandomness = Randomness;
    counting.xSleep = Sleep;
    counting.xCurrentTime = CurrentTime;
    counting.xGetLastError = GetLastError;
    counting.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so a database opened without naming a file system goes through
    // it.
    sqlite3_vfs_register(&counting, 1);
}

SyncCounter::~SyncCounter() {
    sqlite3_vfs_unregister(&counting);
    sqlite3_vfs_register(real, 1);
}

int SyncCounter::syncs() const { return syncsMade; }

}  // namespace testing_support
