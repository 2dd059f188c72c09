/*
 * Keeps leaderboard bests and undelivered reports in two SQLite tables, over one connection that
 * the book owns. Open sets up the connection and both tables before it hands the book out, so the
 * other methods can count on them. Row changes go through Run, which binds board, player and value
 * in that order. A report enters the outbox through Hold or KeepAndHold, is listed by Held and
 * leaves through Delivered. Read works without a book: it goes through SqliteStore and shares
 * ReadEntries with Entries.
 */
#include "engine/services/BoardBook.h"

#include <sqlite3.h>

#include <ostream>
#include <string_view>

namespace eng {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, SqliteRelease>;

// A statement that meets another connection's lock retries for about this long before it fails as
// busy, and the calling thread is blocked meanwhile.
constexpr int kBusyTimeoutMs = 100;

// Null means the SQL did not compile, for example because a table is missing. The reason stays on
// the connection, so read sqlite3_errmsg before making another call on db.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return Statement(statement);
}

std::string Text(sqlite3_stmt* row, int column) {
    // Asking for the text first makes SQLite convert the cell, so the byte count taken below is
    // that of the converted text.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    // A NULL cell gives a null pointer, which std::string must not be built from; it reads as an
    // empty string.
    if (bytes == nullptr) return {};
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so text must stay alive and
// unchanged until the statement's last step. Never bind a temporary here.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

// "CREATE TABLE x ..." as "CREATE TABLE IF NOT EXISTS x ...".
std::string IfMissing(const char* createTable) {
    // createTable must start with exactly these 13 characters, the last space included: they are
    // skipped without being compared.
    static constexpr std::string_view kCreate = "CREATE TABLE ";
    return std::string(kCreate) + "IF NOT EXISTS " + std::string(createTable + kCreate.size());
}

// A statement that cannot be prepared gives an empty list, just like a board without rows. The
// second sort key makes the order of equal values repeatable, which matters because the screen
// takes a player's place from the position in this list.
std::vector<BoardEntry> ReadEntries(sqlite3* db, const std::string& board) {
    std::vector<BoardEntry> entries;
    Statement rows = Prepare(db, "SELECT player, value FROM leaderboard WHERE board = ?1 ORDER BY value DESC, player");
    if (!rows) return entries;
    BindText(rows.get(), 1, board);
    while (sqlite3_step(rows.get()) == SQLITE_ROW) entries.push_back({Text(rows.get(), 0), sqlite3_column_int64(rows.get(), 1)});
    return entries;
}

}  // namespace

std::unique_ptr<BoardBook> BoardBook::Open(const std::string& path, std::string& error) {
    std::unique_ptr<BoardBook> book(new BoardBook());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Stored before rc is looked at: a failed open usually still yields a handle, which has to be
    // closed and which holds the message read below.
    book->db_.reset(db);
    if (rc != SQLITE_OK) {
        error = "cannot open the boards in " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return nullptr;
    }
    // Set before the schema runs, so that creating the tables can also wait out another
    // connection's lock.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The writes come from the game thread, so they make no disk sync of their
    // own: in the write-ahead log a commit is safe from a kill the moment it is
    // made, and reaches the disk with the next commit of the progress store (its
    // sync covers the whole log) or when the game closes the save. Checkpoints,
    // which sync, are left to the store's connection. The tables are made, when
    // missing, by the statements the save's check knows them by.
    const std::string schema = std::string("PRAGMA journal_mode = WAL;"
                                           "PRAGMA synchronous = NORMAL;"
                                           "PRAGMA wal_autocheckpoint = 0;") +
                               IfMissing(kLeaderboardTableSql) + ";" + IfMissing(kLeaderboardOutboxTableSql) + ";";
    // The statements run in order and the first failure stops the rest.
    if (sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = "cannot keep the boards in " + path + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    return book;
}

// Boards are appended in name order and the vector is not cleared first. The names come from the
// rows themselves, so a board without entries does not appear.
bool BoardBook::Read(const std::string& path, std::vector<std::pair<std::string, std::vector<BoardEntry>>>& boards,
                     std::string& error) {
    // Through the same checks as any reading of the save: read-only, nothing
    // made, moved or deleted, a file that is not the game's refused.
    std::unique_ptr<SqliteStore> save;
    // A refusal arrives as an exception and leaves as false with its text, the same way as the SQL
    // errors below.
    try {
        save = SqliteStore::Open(path, [](const std::string&) {}, {StoreAccess::kRead, nullptr});
    } catch (const std::exception& refused) {
        error = refused.what();
        return false;
    }
    // Borrowed from save, which must outlive the statements; being declared after it, they are
    // destroyed first.
    sqlite3* db = save->connection();
    // Asking the schema first tells a save without the table, which is a success with no boards,
    // from a query that fails.
    Statement names = Prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'leaderboard'");
    if (!names) {
        error = "cannot read " + path + ": " + sqlite3_errmsg(db);
        return false;
    }
    if (sqlite3_step(names.get()) != SQLITE_ROW) return true;  // never kept a board
    Statement ids = Prepare(db, "SELECT DISTINCT board FROM leaderboard ORDER BY board");
    if (!ids) {
        error = "cannot read the boards in " + path + ": " + sqlite3_errmsg(db);
        return false;
    }
    while (sqlite3_step(ids.get()) == SQLITE_ROW) {
        std::string board = Text(ids.get(), 0);
        boards.emplace_back(board, ReadEntries(db, board));
    }
    return true;
}

// sql must take board, player and value as ?1, ?2 and ?3 and return no rows, since only
// SQLITE_DONE counts as success. A statement that changes no row succeeds too.
bool BoardBook::Run(const char* sql, const HeldReport& row, std::string& error) {
    Statement statement = Prepare(db_.get(), sql);
    if (statement) {
        BindText(statement.get(), 1, row.board);
        BindText(statement.get(), 2, row.player);
        sqlite3_bind_int64(statement.get(), 3, row.value);
        if (sqlite3_step(statement.get()) == SQLITE_DONE) return true;
    }
    error = std::string("cannot save a leaderboard entry: ") + sqlite3_errmsg(db_.get());
    return false;
}

// With 40 stored, a value of 30 leaves 40 and a value of 55 replaces it. Both return true, so true
// means the best is stored, not that it changed.
bool BoardBook::Keep(const std::string& board, const std::string& player, int64_t value, std::string& error) {
    return Run("INSERT INTO leaderboard (board, player, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (board, player) DO UPDATE SET value = max(value, excluded.value)",
               {board, player, value}, error);
}

std::vector<BoardEntry> BoardBook::Entries(const std::string& board) const { return ReadEntries(db_.get(), board); }

// Reports of 10, 30 and 20 for one player and board leave a single row with 30.
bool BoardBook::Hold(const HeldReport& report, std::string& error) {
    return Run("INSERT INTO leaderboard_outbox (board, player, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (board, player) DO UPDATE SET value = max(value, excluded.value)",
               report, error);
}

bool BoardBook::KeepAndHold(const HeldReport& report, std::string& error) {
    sqlite3* db = db_.get();
    // IMMEDIATE takes the write lock here, so a busy file is met before either table is touched.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = std::string("cannot save a leaderboard entry: ") + sqlite3_errmsg(db);
        return false;
    }
    if (Keep(report.board, report.player, report.value, error) && Hold(report, error) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    // Both inserts set error themselves, so it is still empty only when COMMIT failed. This needs
    // error to be empty on entry. The message is read before ROLLBACK, which would replace it.
    if (error.empty()) error = std::string("cannot save a leaderboard entry: ") + sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

std::vector<HeldReport> BoardBook::Held() const {
    std::vector<HeldReport> held;
    Statement rows = Prepare(db_.get(), "SELECT board, player, value FROM leaderboard_outbox ORDER BY board, player");
    if (!rows) return held;
    while (sqlite3_step(rows.get()) == SQLITE_ROW)
        held.push_back({Text(rows.get(), 0), Text(rows.get(), 1), sqlite3_column_int64(rows.get(), 2)});
    return held;
}

// The comparison protects a newer best: if 40 was sent and the held row has since risen to 55,
// confirming 40 deletes nothing and 55 stays to be sent.
bool BoardBook::Delivered(const HeldReport& report, std::string& error) {
    return Run("DELETE FROM leaderboard_outbox WHERE board = ?1 AND player = ?2 AND value <= ?3", report, error);
}

std::ostream& operator<<(std::ostream& out, const BoardEntry& e) {
    return out << "{\"" << e.player << "\", " << e.value << '}';
}

std::ostream& operator<<(std::ostream& out, const HeldReport& r) {
    return out << "{\"" << r.board << "\", \"" << r.player << "\", " << r.value << '}';
}

}  // namespace eng
