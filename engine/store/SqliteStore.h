#pragma once
// The progress store on one SQLite file.
//
// Every row is read into memory when the store opens, so reads never touch the
// file. Writes update that copy and are queued; Commit() writes the queue in
// one transaction (WAL journal, synchronous=FULL). The world commits at the end
// of every frame, so a kill at any moment loses at most that frame's writes and
// leaves a readable file. A frame that wrote nothing, or wrote only values the
// store already holds, costs no transaction.
//
// File layout: one table `progress(key, kind, value)`, kind 'int' or 'text'.
// The file may hold other tables of the game; the store only needs its own.
//
// Saved values are outside input: an integer cell beyond the 32-bit range
// reads clamped to it, a cell whose stored value does not fit its kind reads as
// the kind's default (or, for text, as SQLite's text of the value). Each such
// cell is reported once when the store opens and stays as stored until the
// game writes that key.
#include "engine/core/Store.h"
#include "engine/store/MemoryStore.h"

#include <functional>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Receives the store's messages for the player: a damaged file kept aside, a
// saved value read other than as stored, a commit that failed.
using StoreReport = std::function<void(const std::string& message)>;

// Lets std::unique_ptr own SQLite handles.
struct SqliteRelease {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
};

// Prints a store message as one line on stderr; the default report.
void ReportToStderr(const std::string& message);

class SqliteStore final : public Store {
public:
    // Opens the save at path, creating its parent folders and the file as
    // needed. A file that is not a valid store (not SQLite, failing its quick
    // check, or a progress table of another shape) is renamed aside, never
    // deleted, and a fresh store is started at path; report hears both names.
    // Throws std::runtime_error when the file cannot be opened for writing for
    // any other reason (no permission, a folder in the way, a locked file).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, StoreReport report = ReportToStderr);
    // Commits pending writes.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetText(const std::string& key) const override;
    void SetText(const std::string& key, const std::string& value) override;
    bool Has(const std::string& key) const override;
    // A failed commit is reported once and keeps its writes queued for the next.
    void Commit() override;
    std::vector<Entry> All() const override;

    // True while some write has not reached the file, e.g. after a failed commit.
    bool HasPendingWrites() const { return !pending_.empty(); }
    const std::string& path() const { return path_; }

private:
    SqliteStore(std::string path, StoreReport report);
    void Load();
    void LoadRow(sqlite3_stmt* row);
    // Whether the key already reads this way and is stored exactly so.
    bool AlreadyHolds(const std::string& key, bool isText, int32_t intValue, const std::string& textValue) const;
    void Queue(const std::string& key);
    // Returns SQLite's error, or an empty text when every pending write is in the file.
    std::string WritePending();

    std::string path_;
    StoreReport report_;
    // Declared before the statement so the statement is finalized first.
    std::unique_ptr<sqlite3, SqliteRelease> db_;
    std::unique_ptr<sqlite3_stmt, SqliteRelease> upsert_;
    MemoryStore cache_;
    // Keys written since the last successful commit.
    std::set<std::string, std::less<>> pending_;
    // Keys whose stored cell reads other than as stored; a write always reaches them.
    std::set<std::string, std::less<>> irregular_;
    // True from a failed commit to the next successful one, so failures are reported once.
    bool commitFailing_ = false;
};

}  // namespace eng
