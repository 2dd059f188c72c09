#pragma once
// The leaderboards kept in the save file, beside the progress table and never in
// it: table `leaderboard(board, player, value)` holds each player's best on each
// board, and `leaderboard_outbox` the reports a shared server has not confirmed
// yet (one row per board and player, the best not yet delivered), so none is lost
// when the game quits before the server answers.
//
// Writes make no disk sync of their own, so the game thread never waits for the
// disk on a report or a delivery; the progress store's next commit syncs them.
//
// Values are 64-bit. A stored best is never lowered. Rows are outside input: a
// cell of the wrong type reads as SQLite converts it and is never trusted further.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace eng {

struct BoardEntry {
    std::string player;
    int64_t value = 0;
    bool operator==(const BoardEntry&) const = default;
};

struct HeldReport {
    std::string board;
    std::string player;
    int64_t value = 0;
    bool operator==(const HeldReport&) const = default;
};

// Written as {"ann", 40} and {"highscore", "ann", 40}, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const BoardEntry& e);
std::ostream& operator<<(std::ostream& out, const HeldReport& r);

class BoardBook {
public:
    // Opens (and if needed adds) the board tables of the save at path; ":memory:"
    // gives a book that lasts as long as the object. nullptr and a message when
    // the file cannot be used.
    static std::unique_ptr<BoardBook> Open(const std::string& path, std::string& error);
    // Reads the boards of an existing save without changing anything in it; a
    // save that never kept a board has none. False and a message when the file
    // is missing, damaged or not a save (SqliteStore's checks, for reading).
    static bool Read(const std::string& path, std::vector<std::pair<std::string, std::vector<BoardEntry>>>& boards,
                     std::string& error);

    // Keeps value as the player's best on board unless the stored best is higher.
    // False with a message when the file refused the write.
    bool Keep(const std::string& board, const std::string& player, int64_t value, std::string& error);
    // Best first; equal values by player name.
    std::vector<BoardEntry> Entries(const std::string& board) const;

    // The outbox: a held report is replaced only by a higher one.
    bool Hold(const HeldReport& report, std::string& error);
    // Keep and Hold in one transaction.
    bool KeepAndHold(const HeldReport& report, std::string& error);
    std::vector<HeldReport> Held() const;
    // The server has this value: the held report goes unless a higher one came since.
    bool Delivered(const HeldReport& report, std::string& error);

private:
    BoardBook() = default;
    bool Run(const char* sql, const HeldReport& row, std::string& error);
    std::unique_ptr<sqlite3, SqliteRelease> db_;
};

}  // namespace eng
