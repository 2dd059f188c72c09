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
// What counts as the game's save file: SQLite, passing its integrity check,
// holding at most these tables (kGameTables; a new table of the game goes
// there), each exactly as the game creates it, with the index of its primary
// key and nothing else: no other index, trigger, view or table;
//   progress            this store's keys (kProgressTableSql);
//   leaderboard         the local leaderboards of the game services;
//   leaderboard_outbox  leaderboard reports waiting for the shared server.
// (SQLite's own tables, sqlite_sequence and sqlite_stat*, do no harm.) Any
// other entry could act on a write of the game's (a trigger on a board table
// can empty the progress table), so a file with one of the game's tables and
// anything else, or a game table of another shape, is damaged: it is renamed
// aside and a fresh store starts. A database with entries of its own and none
// of the game's tables is somebody else's file: it is refused and left exactly
// as it was.
//
// While the game runs it holds an advisory lock on the save (SaveLock), and
// the progress command refuses to edit a save that is locked so.
//
// Saved values are outside input: an integer cell beyond the 32-bit range
// reads clamped to it; a cell whose stored value does not fit its kind, or a
// known key stored with the other kind (a text under "CoinCount"), reads the
// nearest sound way (a text of plain digits as its number, an integer as its
// digits, anything else as the kind's default). Each such cell is reported
// once when the store opens and stays as stored until the game writes that key.
#include "engine/core/Store.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SaveLock.h"

#include <chrono>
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

// The progress table, as the game creates it. No type on value: each cell keeps
// its integer or text exactly as written.
inline constexpr const char* kProgressTableSql =
    "CREATE TABLE progress ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'text')), "
    "value)";
// The boards' tables (engine/services/BoardBook), as the game creates them.
inline constexpr const char* kLeaderboardTableSql =
    "CREATE TABLE leaderboard (board TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL, "
    "PRIMARY KEY (board, player))";
inline constexpr const char* kLeaderboardOutboxTableSql =
    "CREATE TABLE leaderboard_outbox (board TEXT NOT NULL, player TEXT NOT NULL, "
    "value INTEGER NOT NULL, PRIMARY KEY (board, player))";

// The tables a save file of the game may hold, each as SQLite keeps its
// statement in the schema (which is the statement that made it, without any
// "IF NOT EXISTS").
struct GameTable {
    const char* name;
    const char* sql;
};
inline constexpr GameTable kGameTables[] = {{"progress", kProgressTableSql},
                                            {"leaderboard", kLeaderboardTableSql},
                                            {"leaderboard_outbox", kLeaderboardOutboxTableSql}};

// How a store opens its file.
enum class StoreAccess {
    // The game: holds the save's lock while open, and never waits for a file
    // that another process is writing (the commit is tried again next frame).
    kPlay,
    // The progress command's edits: takes the lock (refused while the game
    // runs) and waits a moment for a busy file.
    kEdit,
    // Reading only: the file must exist; nothing is created, moved aside or
    // written, and no lock is taken. The file is opened read-only, so a log
    // beside it (-wal, or -journal) stays as it is: the -wal is read, and an
    // unfinished -journal is an error, since only a writer may roll it back.
    // (SQLite may make the -wal's shared index, -shm, when it is missing.) A
    // save without a log is read as it stands, so nothing appears beside it,
    // and a folder that cannot be written does not matter.
    kRead,
};

struct StoreSetup {
    StoreAccess access = StoreAccess::kPlay;
    // The kinds the game uses its keys with; nullptr: no key is known.
    KindOfKey kindOf = nullptr;
};

class SqliteStore final : public Store {
public:
    // Opens the save at path, creating its parent folders and the file as
    // needed (not for kRead). A damaged file (see above) is renamed aside,
    // never deleted, and a fresh store is started at path; report hears both
    // names, and TakeNotice() gives the player's message. Throws SaveInUse when
    // another game holds the save, and std::runtime_error when the file is not
    // the game's or cannot be opened for any other reason (no permission, a
    // folder in the way, missing for kRead, damaged for kRead).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, StoreReport report = ReportToStderr,
                                             StoreSetup setup = {});
    // Commits pending writes.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int32_t GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetText(const std::string& key) const override;
    void SetText(const std::string& key, const std::string& value) override;
    bool Has(const std::string& key) const override;
    // A failed commit keeps its writes queued for the next. It is reported once;
    // a file busy with another writer only once it has stayed busy a while.
    void Commit() override;
    std::vector<Entry> All() const override;
    std::string TakeNotice() override;

    // True while some write has not reached the file, e.g. after a failed commit.
    bool HasPendingWrites() const { return !pending_.empty(); }
    const std::string& path() const { return path_; }
    // The open file, checked as above, for reading the game's other tables.
    sqlite3* connection() const { return db_.get(); }

private:
    SqliteStore(std::string path, StoreReport report, StoreSetup setup);
    void CheckSchema(bool& hasTable);
    void Load();
    void LoadRow(sqlite3_stmt* row);
    void Irregular(const std::string& key, const std::string& message);
    // Whether the key already reads this way and is stored exactly so.
    bool AlreadyHolds(const std::string& key, bool isText, int32_t intValue, const std::string& textValue) const;
    void Queue(const std::string& key);
    // Returns SQLite's result code; failure holds its message.
    int WritePending(std::string& failure);

    std::string path_;
    StoreReport report_;
    StoreSetup setup_;
    // Declared before the connection, so it is released after it.
    SaveLock lock_;
    // Declared before the statement so the statement is finalized first.
    std::unique_ptr<sqlite3, SqliteRelease> db_;
    std::unique_ptr<sqlite3_stmt, SqliteRelease> upsert_;
    MemoryStore cache_;
    // Keys written since the last successful commit.
    std::set<std::string, std::less<>> pending_;
    // Keys whose stored cell reads other than as stored; a write always reaches them.
    std::set<std::string, std::less<>> irregular_;
    // True from a reported commit failure to the next successful commit.
    bool commitFailing_ = false;
    // When commits started finding the file busy; unset while they do not.
    std::optional<std::chrono::steady_clock::time_point> busySince_;
    // The player's message waiting for TakeNotice(), and whether the failing
    // commits have had theirs.
    std::string notice_;
    bool failureNoticed_ = false;
};

}  // namespace eng
