#include "engine/store/SqliteStore.h"

#include "engine/core/Printable.h"
#include "engine/store/SavePaths.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace eng {
namespace {

// While opening, and for the progress command, a file another process is
// writing gets this long to come free.
constexpr int kOpenBusyTimeoutMs = 2000;
// A game's commit never waits for a busy file; it says so once the file has
// stayed busy this long, and keeps trying every frame.
constexpr auto kBusyReportAfter = std::chrono::seconds(2);

// Thrown while opening when the file turns out not to be a valid store.
struct NotAStore {
    std::string reason;
};

// NOTADB and CORRUPT say the file is bad; any other failure is about access to
// it (permissions, locks, disk) and must never get the file moved aside.
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& path) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw NotAStore{message};
    if (db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
        throw std::runtime_error("cannot read the save file " + path + ": a write to it was cut off (" + path +
                                 "-journal is beside it) and only the game may finish it; it was left as it is");
    throw std::runtime_error("cannot open the save file " + path + ": " + message);
}

void Exec(sqlite3* db, const char* sql, const std::string& path) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, path);
}

// SQLite returns null for a NULL cell; a cell may also hold NUL bytes.
std::string ColumnString(sqlite3_stmt* row, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (bytes == nullptr) return {};
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

using Statement = std::unique_ptr<sqlite3_stmt, SqliteRelease>;

Statement Prepare(sqlite3* db, const char* sql, const std::string& path) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, path);
    return Statement(statement);
}

// Steps a statement for one more row; false when it is done.
bool NextRow(sqlite3* db, sqlite3_stmt* statement, const std::string& path) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(db, rc, path);
    return false;
}

// Ends a failed transaction and returns the error that failed it.
int RollBack(sqlite3* db, std::string& failure) {
    const int rc = sqlite3_errcode(db);
    failure = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// The full check: a save is a few pages, and the quick check misses an index
// that disagrees with its table (which would let a key be written twice).
void IntegrityCheck(sqlite3* db, const std::string& path) {
    const Statement check = Prepare(db, "PRAGMA integrity_check", path);
    if (!NextRow(db, check.get(), path)) throw NotAStore{"its integrity check said nothing"};
    const std::string verdict = ColumnString(check.get(), 0);
    if (verdict != "ok") throw NotAStore{"its integrity check reports: " + verdict};
}

const GameTable* GameTableNamed(const std::string& name) {
    for (const GameTable& table : kGameTables)
        if (name == table.name) return &table;
    return nullptr;
}

// Whether a schema entry is one the game makes: one of its tables exactly, or
// the index SQLite keeps for that table's primary key.
bool IsTheGames(const GameTable& table, const std::string& type, const std::string& name, const std::string& sql) {
    if (type == "table") return name == table.name && sql == table.sql;
    return type == "index" && name == std::string("sqlite_autoindex_") + table.name + "_1";
}

// Opening a save to read it: read-only, so that SQLite never rolls back a
// -journal nor merges and deletes a -wal. A save without either is read as it
// stands: a read-only connection to a file in WAL mode would otherwise make an
// empty -wal and its index beside it (and cannot, in a folder that cannot be
// written). A game that has the save open keeps its -wal there, so such a file
// has no writer; should one start meanwhile, the worst is a refused listing.
int OpenToRead(const std::string& path, sqlite3** db) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(path + "-wal", error) || fs::exists(path + "-journal", error))
        return sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READONLY, nullptr);
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : fs::absolute(path, error).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr("/._-~", c) != nullptr) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    uri += "?immutable=1";
    return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// Looks at the raw bytes before SQLite opens the file, so that SQLite never
// acts on the companions of a file that is not a database: it would merge a
// log into it or delete the log of an empty file. Anything but a regular file
// (a folder in the way) is left for SQLite to refuse.
void CheckFileStart(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return;
    if (std::filesystem::file_size(path, error) == 0) {
        if (std::filesystem::exists(path + "-wal", error) && std::filesystem::file_size(path + "-wal", error) > 0)
            throw NotAStore{"it is empty but has a write-ahead log"};
        return;
    }
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    char start[sizeof kHeader] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) throw std::runtime_error("cannot open the save file " + path + " for reading");
    file.read(start, sizeof start);
    if (!std::equal(start, start + sizeof start, kHeader)) throw NotAStore{"it is not an SQLite file"};
}

// A whole signed 32-bit decimal and nothing else.
bool ParseInt32(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

void ReportToStderr(const std::string& message) { std::cerr << message << '\n'; }

void SqliteRelease::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteRelease::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, StoreReport report, StoreSetup setup) {
    std::error_code error;
    if (setup.access == StoreAccess::kRead) {
        if (!std::filesystem::exists(path, error)) throw std::runtime_error("there is no save file at " + path);
        try {
            return std::unique_ptr<SqliteStore>(new SqliteStore(path, report, setup));
        } catch (const NotAStore& damaged) {
            throw std::runtime_error("the save file " + path + " is not a valid progress store (" + damaged.reason +
                                     "); it was left as it is");
        }
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    if (error)
        throw std::runtime_error("cannot create the folder " + parent.string() + " for the save file: " +
                                 error.message());
    std::string aside;
    try {
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, report, setup));
    } catch (const NotAStore& damaged) {
        aside = KeepAside(path);
        report("mirefen: the save file " + path + " is not a valid progress store (" + damaged.reason +
               "); it was kept as " + aside + " and a fresh store was started at " + path);
    }
    try {
        auto fresh = std::unique_ptr<SqliteStore>(new SqliteStore(path, report, setup));
        fresh->notice_ = "Your saved progress could not be read, so a new save was started. The old file was kept as\n" +
                         aside;
        return fresh;
    } catch (const NotAStore& again) {
        throw std::runtime_error("cannot start a fresh save file at " + path + ": " + again.reason);
    }
}

// Everything that can find the file damaged or foreign runs before the first
// write, so a file moved aside or refused keeps the bytes it had.
SqliteStore::SqliteStore(std::string path, StoreReport report, StoreSetup setup)
    : path_(std::move(path)), report_(std::move(report)), setup_(setup) {
    const bool reading = setup_.access == StoreAccess::kRead;
    if (!reading) lock_ = SaveLock::Take(path_);
    CheckFileStart(path_);
    sqlite3* db = nullptr;
    const int rc = reading ? OpenToRead(path_, &db)
                           : sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);  // SQLite hands out a handle even when opening fails; it still needs closing.
    if (rc != SQLITE_OK) Fail(db, rc, path_);
    // SQLite quietly falls back to read-only; every commit would then fail.
    if (!reading && sqlite3_db_readonly(db, "main") == 1)
        throw std::runtime_error("cannot open the save file " + path_ + ": it is read-only");
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    // Until the file is known good, closing it must not merge its log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    IntegrityCheck(db, path_);
    bool hasTable = false;
    CheckSchema(hasTable);
    if (hasTable) Load();
    if (!reading) {
        Exec(db, "PRAGMA journal_mode = WAL", path_);
        Exec(db, "PRAGMA synchronous = FULL", path_);
        if (!hasTable) Exec(db, kProgressTableSql, path_);
        upsert_ = Prepare(db,
                          "INSERT INTO progress (key, kind, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                          path_);
    }
    if (setup_.access == StoreAccess::kPlay) sqlite3_busy_timeout(db, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

// Sorts the file into the game's (hasTable tells whether it has the progress
// table yet), damaged (NotAStore) or somebody else's (std::runtime_error).
void SqliteStore::CheckSchema(bool& hasTable) {
    const Statement schema = Prepare(db_.get(), "SELECT type, name, tbl_name, sql FROM sqlite_schema", path_);
    bool gameTables = false;
    std::vector<std::string> others;  // entries that are not the game's, as "type \"name\""
    while (NextRow(db_.get(), schema.get(), path_)) {
        const std::string type = ColumnString(schema.get(), 0);
        const std::string name = ColumnString(schema.get(), 1);
        const std::string table = ColumnString(schema.get(), 2);
        if (type == "table" && name.starts_with("sqlite_")) continue;
        const GameTable* game = GameTableNamed(table);
        gameTables = gameTables || game != nullptr;
        if (game != nullptr && IsTheGames(*game, type, name, ColumnString(schema.get(), 3))) {
            hasTable = hasTable || name == "progress";
            continue;
        }
        others.push_back(type + " " + Quoted(name));
    }
    if (others.empty()) return;
    std::string names;
    for (const std::string& other : others) names += (names.empty() ? "" : ", ") + other;
    if (gameTables) throw NotAStore{"its " + names + (others.size() == 1 ? " is" : " are") + " not the game's"};
    throw std::runtime_error("the file " + path_ + " is not a mirefen save: it has entries of its own (" + names +
                             ") and none of the game's tables; it was left as it is");
}

SqliteStore::~SqliteStore() {
    if (upsert_) Commit();
}

void SqliteStore::Load() {
    const Statement rows = Prepare(db_.get(), "SELECT key, kind, value FROM progress", path_);
    while (NextRow(db_.get(), rows.get(), path_)) LoadRow(rows.get());
}

void SqliteStore::Irregular(const std::string& key, const std::string& message) {
    irregular_.insert(key);
    report_("mirefen: the saved " + message + " and stays as stored");
}

// Reads one cell into the cache the soundest way it can be read: as its own
// kind, or as the kind the game uses the key with when that is the other one.
void SqliteStore::LoadRow(sqlite3_stmt* row) {
    const std::string key = ColumnString(row, 0);
    const bool storedAsText = ColumnString(row, 1) == "text";
    const int storage = sqlite3_column_type(row, 2);
    const std::optional<ValueKind> known = setup_.kindOf != nullptr ? setup_.kindOf(key) : std::nullopt;
    const bool wantText = known ? *known == ValueKind::kText : storedAsText;
    const std::string where = Quoted(key) + " in " + path_;
    if (wantText) {
        const std::string text = ColumnString(row, 2);
        cache_.SetText(key, text);
        if (!storedAsText)
            Irregular(key, "text " + where + " is stored as an integer; it reads as " + Quoted(text));
        else if (storage != SQLITE_TEXT)
            Irregular(key, "text " + where + " is not stored as text; it reads as " + Quoted(text));
        return;
    }
    if (storedAsText) {
        const std::string text = ColumnString(row, 2);
        int32_t value = 0;
        if (!ParseInt32(text, value)) value = 0;
        cache_.SetInt(key, value);
        Irregular(key, "integer " + where + " is stored as a text (" + Quoted(text) + "); it reads as " +
                           std::to_string(value));
        return;
    }
    const int64_t stored = storage == SQLITE_INTEGER ? sqlite3_column_int64(row, 2) : 0;
    const auto value = static_cast<int32_t>(std::clamp<int64_t>(stored, INT32_MIN, INT32_MAX));
    cache_.SetInt(key, value);
    if (storage == SQLITE_INTEGER && stored == value) return;
    const std::string shown = storage == SQLITE_NULL ? "no value" : Printable(ColumnString(row, 2));
    Irregular(key, "integer " + where + " is not a 32-bit integer (" + shown + "); it reads as " +
                       std::to_string(value));
}

int32_t SqliteStore::GetInt(const std::string& key) const { return cache_.GetInt(key); }
std::string SqliteStore::GetText(const std::string& key) const { return cache_.GetText(key); }
bool SqliteStore::Has(const std::string& key) const { return cache_.Has(key); }
std::vector<Store::Entry> SqliteStore::All() const { return cache_.All(); }

std::string SqliteStore::TakeNotice() { return std::exchange(notice_, std::string()); }

// Some behaviours write the same value every frame; skipping those keeps a
// quiet frame free of a transaction.
bool SqliteStore::AlreadyHolds(const std::string& key, bool isText, int32_t intValue,
                               const std::string& textValue) const {
    const Entry* now = cache_.Find(key);
    return now != nullptr && now->isText == isText && now->intValue == intValue && now->textValue == textValue &&
           !irregular_.contains(key);
}

void SqliteStore::SetInt(const std::string& key, int32_t value) {
    if (AlreadyHolds(key, false, value, {})) return;
    cache_.SetInt(key, value);
    Queue(key);
}

void SqliteStore::SetText(const std::string& key, const std::string& value) {
    if (AlreadyHolds(key, true, 0, value)) return;
    cache_.SetText(key, value);
    Queue(key);
}

void SqliteStore::Queue(const std::string& key) {
    irregular_.erase(key);
    pending_.insert(key);
}

void SqliteStore::Commit() {
    if (pending_.empty() || !upsert_) return;
    std::string failure;
    const int rc = WritePending(failure);
    if (rc == SQLITE_OK) {
        pending_.clear();
        commitFailing_ = false;
        busySince_.reset();
        return;
    }
    if (commitFailing_) return;
    // Another writer holds the file for a moment: not worth a word until it lasts.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        const auto now = std::chrono::steady_clock::now();
        if (!busySince_) busySince_ = now;
        if (now - *busySince_ < kBusyReportAfter) return;
        failure = "another program keeps the file locked";
    }
    report_("mirefen: cannot save progress to " + path_ + " (" + failure + "); trying again at the next commit");
    commitFailing_ = true;
    if (!failureNoticed_)
        notice_ = "Your progress cannot be saved right now (" + failure + "). The game keeps trying.";
    failureNoticed_ = true;
}

// Writes every pending key's current value in one transaction; a failure
// rolls it back and leaves the file as it was.
int SqliteStore::WritePending(std::string& failure) {
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failure = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    sqlite3_stmt* upsert = upsert_.get();
    for (const std::string& key : pending_) {
        const Entry* entry = cache_.Find(key);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, entry->isText ? "text" : "int", -1, SQLITE_STATIC);
        if (entry->isText)
            sqlite3_bind_text(upsert, 3, entry->textValue.data(), static_cast<int>(entry->textValue.size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_int(upsert, 3, entry->intValue);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (rc != SQLITE_DONE) return RollBack(db, failure);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return RollBack(db, failure);
    return SQLITE_OK;
}

}  // namespace eng
