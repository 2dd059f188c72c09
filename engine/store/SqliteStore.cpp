#include "engine/store/SqliteStore.h"

#include "engine/store/SavePaths.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace eng {
namespace {

// A frame waits at most this long for another process (the progress command)
// to finish its write; a commit that still finds the file locked retries next frame.
constexpr int kBusyTimeoutMs = 100;

// Thrown while opening when the file turns out not to be a valid store.
struct NotAStore {
    std::string reason;
};

// NOTADB and CORRUPT say the file is bad; any other failure is about access to
// it (permissions, locks, disk) and must never get the file moved aside.
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& path) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw NotAStore{message};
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

// A prepare that fails on a file that passed the checks means the progress
// table is not ours (a view, no unique key): the file is not a valid store.
Statement Prepare(sqlite3* db, const char* sql, const std::string& path) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_ERROR) throw NotAStore{sqlite3_errmsg(db)};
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
std::string RollBack(sqlite3* db) {
    std::string failure = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

void QuickCheck(sqlite3* db, const std::string& path) {
    const Statement check = Prepare(db, "PRAGMA quick_check", path);
    if (!NextRow(db, check.get(), path)) throw NotAStore{"its quick check said nothing"};
    const std::string verdict = ColumnString(check.get(), 0);
    if (verdict != "ok") throw NotAStore{"its quick check reports: " + verdict};
}

// Whether the file has a progress table; one of another shape is not ours.
bool HasProgressTable(sqlite3* db, const std::string& path) {
    const Statement columns = Prepare(db, "SELECT name FROM pragma_table_info('progress')", path);
    std::vector<std::string> names;
    while (NextRow(db, columns.get(), path)) names.push_back(ColumnString(columns.get(), 0));
    if (names.empty()) return false;
    if (names != std::vector<std::string>{"key", "kind", "value"})
        throw NotAStore{"its progress table has other columns than key, kind, value"};
    return true;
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

}  // namespace

void ReportToStderr(const std::string& message) { std::cerr << message << '\n'; }

void SqliteRelease::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteRelease::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, StoreReport report) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    if (error)
        throw std::runtime_error("cannot create the folder " + parent.string() + " for the save file: " +
                                 error.message());
    try {
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, report));
    } catch (const NotAStore& damaged) {
        const std::string aside = KeepAside(path);
        report("mirefen: the save file " + path + " is not a valid progress store (" + damaged.reason +
               "); it was kept as " + aside + " and a fresh store was started at " + path);
    }
    try {
        return std::unique_ptr<SqliteStore>(new SqliteStore(path, report));
    } catch (const NotAStore& again) {
        throw std::runtime_error("cannot start a fresh save file at " + path + ": " + again.reason);
    }
}

// Everything that can find the file damaged runs before the first write, so
// a file moved aside keeps the bytes it had.
SqliteStore::SqliteStore(std::string path, StoreReport report) : path_(std::move(path)), report_(std::move(report)) {
    CheckFileStart(path_);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(db);  // SQLite hands out a handle even when opening fails; it still needs closing.
    if (rc != SQLITE_OK) Fail(db, rc, path_);
    // SQLite quietly falls back to read-only; every commit would then fail.
    if (sqlite3_db_readonly(db, "main") == 1)
        throw std::runtime_error("cannot open the save file " + path_ + ": it is read-only");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known good, closing it must not merge its log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QuickCheck(db, path_);
    const bool hasTable = HasProgressTable(db, path_);
    constexpr const char* kUpsert =
        "INSERT INTO progress (key, kind, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (hasTable) {
        upsert_ = Prepare(db, kUpsert, path_);
        Load();
    }

    Exec(db, "PRAGMA journal_mode = WAL", path_);
    Exec(db, "PRAGMA synchronous = FULL", path_);
    if (!hasTable) {
        // No type on value: each cell keeps its integer or text exactly as written.
        Exec(db,
             "CREATE TABLE progress ("
             "key TEXT PRIMARY KEY NOT NULL, "
             "kind TEXT NOT NULL CHECK (kind IN ('int', 'text')), "
             "value)",
             path_);
        upsert_ = Prepare(db, kUpsert, path_);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

SqliteStore::~SqliteStore() { Commit(); }

void SqliteStore::Load() {
    const Statement rows = Prepare(db_.get(), "SELECT key, kind, value FROM progress", path_);
    while (NextRow(db_.get(), rows.get(), path_)) LoadRow(rows.get());
}

// Reads one cell into the cache the soundest way it can be read.
void SqliteStore::LoadRow(sqlite3_stmt* row) {
    const std::string key = ColumnString(row, 0);
    const std::string kind = ColumnString(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (kind == "text") {
        const std::string text = ColumnString(row, 2);
        cache_.SetText(key, text);
        if (storage == SQLITE_TEXT) return;
        irregular_.insert(key);
        report_("mirefen: the saved text \"" + key + "\" in " + path_ + " is not stored as text; it reads as \"" +
                text + "\" and stays as stored");
        return;
    }
    const int64_t stored = storage == SQLITE_INTEGER ? sqlite3_column_int64(row, 2) : 0;
    const auto value = static_cast<int32_t>(std::clamp<int64_t>(stored, INT32_MIN, INT32_MAX));
    cache_.SetInt(key, value);
    if (kind == "int" && storage == SQLITE_INTEGER && stored == value) return;
    irregular_.insert(key);
    const std::string shown = storage == SQLITE_NULL ? "no value" : ColumnString(row, 2);
    report_("mirefen: the saved integer \"" + key + "\" in " + path_ + " is not a 32-bit integer (" + shown +
            "); it reads as " + std::to_string(value) + " and stays as stored");
}

int32_t SqliteStore::GetInt(const std::string& key) const { return cache_.GetInt(key); }
std::string SqliteStore::GetText(const std::string& key) const { return cache_.GetText(key); }
bool SqliteStore::Has(const std::string& key) const { return cache_.Has(key); }
std::vector<Store::Entry> SqliteStore::All() const { return cache_.All(); }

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
    if (pending_.empty()) return;
    const std::string failure = WritePending();
    if (failure.empty()) {
        pending_.clear();
        commitFailing_ = false;
        return;
    }
    if (!commitFailing_)
        report_("mirefen: cannot save progress to " + path_ + " (" + failure + "); trying again at the next commit");
    commitFailing_ = true;
}

// Writes every pending key's current value in one transaction; a failure
// rolls it back and leaves the file as it was.
std::string SqliteStore::WritePending() {
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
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
        if (rc != SQLITE_DONE) return RollBack(db);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return RollBack(db);
    return {};
}

}  // namespace eng
