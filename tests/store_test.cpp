// The saved progress store: its semantics on both stores, the file's durability
// and damage handling, the progress command and the time-stamp text.
#include "app/ProgressCommand.h"
#include "engine/services/BoardBook.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SavePaths.h"
#include "engine/store/SqliteStore.h"
#include "game/progress/TimeStamp.h"
#include "tests/support/SaveFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace {

namespace fs = std::filesystem;

using testing_support::Messages;
using testing_support::RawDb;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// The whole listing becomes one vector of strings, so a single comparison checks keys, kinds,
// values and order together, and a failure prints readable text. An int entry "B" of -1 turns into
// "B int -1".
std::vector<std::string> Described(const std::vector<eng::Store::Entry>& entries) {
    std::vector<std::string> described;
    for (const auto& entry : entries)
        described.push_back(entry.key + (entry.isText ? " text " + entry.textValue
                                                      : " int " + std::to_string(entry.intValue)));
    return described;
}

// --- Semantics, the same on every store ---

struct InMemory {};
struct OnDisk {};          // reads come from the open store
struct OnDiskReopened {};  // reads come from a store opened after the writes

// Tests write through the member store and then read through the reference Reopened() returns.
// With OnDiskReopened that call destroys the old store, so a reference taken before it must not be
// used afterwards.
template <class Where>
class StoreSemantics : public ::testing::Test {
protected:
    // On disk each call opens the same path inside the fixture's folder, which is how a second
    // call finds what the first store wrote.
    std::unique_ptr<eng::Store> Open() {
        if constexpr (std::is_same_v<Where, InMemory>)
            return std::make_unique<eng::MemoryStore>();
        else  // a nested path: opening creates the folders
            return eng::SqliteStore::Open(folder.File("saves/deep/progress.db"), messages.Sink());
    }
    // Called between writes and reads; the reopening variant reads what the file kept.
    eng::Store& Reopened() {
        if constexpr (std::is_same_v<Where, OnDiskReopened>) {
            // The old store has to go before the new one opens. Its destruction writes the pending
            // values, since these tests never call Commit, and it releases its hold on the file.
            // Assigning Open() directly would open the second store while the first still held the
            // save, which throws SaveInUse.
            store.reset();
            store = Open();
        }
        return *store;
    }
    // Well-formed values never make the store report anything.
    void TearDown() override { EXPECT_TRUE(messages.lines.empty()) << messages.lines.front(); }

    // The order of these members matters. The store's initializer calls Open(), which uses the
    // folder and the messages, so both must be built first, and destruction in reverse order
    // closes the store before either of them goes.
    TempFolder folder;
    Messages messages;
    std::unique_ptr<eng::Store> store = Open();
};

using Stores = ::testing::Types<InMemory, OnDisk, OnDiskReopened>;
TYPED_TEST_SUITE(StoreSemantics, Stores);

TYPED_TEST(StoreSemantics, AbsentKeysReadAsZeroAndEmpty) {
    eng::Store& store = this->Reopened();
    EXPECT_EQ(store.GetInt("Mission"), 0);
    EXPECT_EQ(store.GetText("StartTime"), "");
    EXPECT_FALSE(store.Has("Mission"));
    // This comes after the reads, so it also shows that asking for an absent key does not add it.
    EXPECT_TRUE(store.All().empty());
}

// GetInt gives 0 both for a stored 0 and for an absent key, so Has is what tells the two apart,
// and a store must keep the row even when its value equals the default.
TYPED_TEST(StoreSemantics, KeysHoldingZeroOrEmptyArePresent) {
    this->store->SetInt("CaughtIndex", 0);
    this->store->SetText("StartTime", "");
    eng::Store& store = this->Reopened();
    EXPECT_TRUE(store.Has("CaughtIndex"));
    EXPECT_TRUE(store.Has("StartTime"));
    EXPECT_FALSE(store.Has("FreeGems"));
}

// These stores are opened without a kind lookup, so nothing is converted: the text "42" reads as
// the number 0, not 42, and the number 7 reads as empty text, not "7".
TYPED_TEST(StoreSemantics, AKeyReadAsTheOtherKindReadsAsThatKindsDefault) {
    this->store->SetInt("CoinCount", 7);
    this->store->SetText("StartTime", "42");
    eng::Store& store = this->Reopened();
    EXPECT_EQ(store.GetText("CoinCount"), "");
    EXPECT_EQ(store.GetInt("StartTime"), 0);
    EXPECT_TRUE(store.Has("CoinCount"));
    EXPECT_TRUE(store.Has("StartTime"));
}

// "n3", "t0": built by appending (GCC 12 warns falsely on a literal plus std::to_string).
std::string NumberedKey(char prefix, std::size_t i) {
    std::string key(1, prefix);
    key += std::to_string(i);
    return key;
}

TYPED_TEST(StoreSemantics, KeepsEveryInt32AndAnyText) {
    const std::vector<int32_t> numbers = {INT32_MIN, -1, 0, 1, INT32_MAX};
    // The fourth text passes its length of 10 because a string built from the bare literal would
    // stop at the NUL and keep only "nul". The last one holds a two-byte and a four-byte UTF-8
    // character.
    const std::vector<std::string> texts = {"", "637000000000000000", "tab\tand\nline",
                                            std::string("nul\0inside", 10), "h\xc3\xa9ron \xf0\x9f\x90\xb8"};
    for (std::size_t i = 0; i < numbers.size(); ++i) this->store->SetInt(NumberedKey('n', i), numbers[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) this->store->SetText(NumberedKey('t', i), texts[i]);
    eng::Store& store = this->Reopened();
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(store.GetInt(NumberedKey('n', i)), numbers[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(store.GetText(NumberedKey('t', i)), texts[i]);
}

TYPED_TEST(StoreSemantics, TheLastWriteWinsAndSetsTheKind) {
    // The second write changes the kind along with the value, so the earlier 1 is gone and GetInt
    // below falls back to 0.
    this->store->SetInt("Index", 1);
    this->store->SetText("Index", "x");
    this->store->SetInt("Mission", 2);
    this->store->SetInt("Mission", 3);
    eng::Store& store = this->Reopened();
    EXPECT_EQ(store.GetInt("Index"), 0);
    EXPECT_EQ(store.GetText("Index"), "x");
    EXPECT_EQ(store.GetInt("Mission"), 3);
}

TYPED_TEST(StoreSemantics, AllListsKeysCaseSensitivelyInByteOrder) {
    // Byte order puts capitals before small letters: 'B' is 0x42, 'M' 0x4D, 'S' 0x53 and 'm' 0x6D.
    // So "mission" comes last and is a different key from "Mission". The writes follow another
    // order, so a listing in order of insertion would fail.
    this->store->SetInt("mission", 9);
    this->store->SetText("StartTime", "5");
    this->store->SetInt("Mission", 2);
    this->store->SetInt("B", -1);
    eng::Store& store = this->Reopened();
    EXPECT_EQ(Described(store.All()),
              (std::vector<std::string>{"B int -1", "Mission int 2", "StartTime text 5", "mission int 9"}));
}

// --- The SQLite file ---

TEST(SqliteStore, CellsThatDoNotFitTheirKindReadSoundlyAndStayAsStored) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    Messages messages;
    // Opening and dropping a store creates the file with its progress table, which the raw insert
    // below needs.
    eng::SqliteStore::Open(path, messages.Sink()).reset();
    // The insert goes round SetInt and SetText to place cells those two cannot produce. The value
    // column keeps the type it is given, so '12' stays text in a row marked int.
    RawDb(path).Exec(
        "INSERT INTO progress VALUES ('Huge', 'int', 5000000000), ('Tiny', 'int', -5000000000), "
        "('Word', 'int', '12'), ('Real', 'int', 1.5), ('Null', 'int', NULL), "
        "('Number', 'text', 42), ('Bytes', 'text', x'00ff')");
    {
        const auto store = eng::SqliteStore::Open(path, messages.Sink());
        // An integer outside the int32 range reads as the nearest limit and does not wrap, so
        // 5000000000 gives 2147483647. A cell of another type reads as 0: '12' is not parsed and
        // 1.5 is not cut down to 1.
        EXPECT_EQ(store->GetInt("Huge"), INT32_MAX);
        EXPECT_EQ(store->GetInt("Tiny"), INT32_MIN);
        EXPECT_EQ(store->GetInt("Word"), 0);
        EXPECT_EQ(store->GetInt("Real"), 0);
        EXPECT_EQ(store->GetInt("Null"), 0);
        EXPECT_TRUE(store->Has("Null"));
        // Text is read more leniently than numbers: the integer 42 gives its digits and the blob
        // gives its bytes. The expected blob passes its length because its first byte is NUL.
        EXPECT_EQ(store->GetText("Number"), "42");
        EXPECT_EQ(store->GetText("Bytes"), std::string("\0\xff", 2));
        // One message per odd cell, naming it.
        ASSERT_EQ(messages.lines.size(), 7u);
        for (const char* key : {"Huge", "Tiny", "Word", "Real", "Null", "Number", "Bytes"}) {
            // The quotes are part of the search, so a word such as Number in the message's own
            // wording is not taken for the key.
            const auto named = [&](const std::string& line) { return line.find('"' + std::string(key) + '"') != std::string::npos; };
            EXPECT_EQ(std::count_if(messages.lines.begin(), messages.lines.end(), named), 1) << key;
        }
        // Nothing was set, so this commit must not write the clamped or defaulted readings back
        // over the stored cells. The raw queries below check that.
        store->Commit();
    }
    RawDb raw(path);
    EXPECT_EQ(raw.One("SELECT value FROM progress WHERE key = 'Huge'"), "5000000000");
    EXPECT_EQ(raw.One("SELECT typeof(value) FROM progress WHERE key = 'Word'"), "text");

    // The game writing the value the cell already reads as still reaches the file.
    eng::SqliteStore::Open(path, messages.Sink())->SetInt("Huge", INT32_MAX);
    // The cell already read as INT32_MAX, so a store that compared only the values it had read
    // would skip this write and leave 5000000000 in the file. The temporary store writes the value
    // when it is destroyed at the end of the statement.
    EXPECT_EQ(raw.One("SELECT value FROM progress WHERE key = 'Huge'"), "2147483647");
}

TEST(SqliteStore, AKilledProcessKeepsWhatItCommittedAndNothingElse) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    // The writes happen in a child process because SIGKILL ends a process without running
    // destructors or closing files. The parent then finds exactly what a killed game leaves.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // An exception must not leave this block, or the child would carry on as a second copy of
        // the test run.
        try {
            const auto store = eng::SqliteStore::Open(path, [](const std::string&) {});
            store->SetInt("CoinCount", 120);
            store->SetText("StartTime", "637000000000000000");
            store->Commit();
            // From here on the changes are only pending. The store's destructor would normally
            // write them, but the kill below keeps it from running.
            store->SetInt("CoinCount", 999);
            store->SetInt("Lost", 1);
            raise(SIGKILL);
        } catch (...) {
        }
        // This is reached only if the steps above threw or the kill did not happen. _exit skips
        // the exit handlers and buffered output copied from the parent, and a normal exit makes
        // WIFSIGNALED false, so the parent's check fails.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The kill left the log unmerged, so the reads below exercise recovery.
    ASSERT_TRUE(fs::exists(path + "-wal"));

    // The raw connection comes first, so SQLite's own check judges the file before the store has
    // touched it.
    EXPECT_EQ(RawDb(path).One("PRAGMA integrity_check"), "ok");
    Messages messages;
    const auto store = eng::SqliteStore::Open(path, messages.Sink());
    EXPECT_EQ(store->GetInt("CoinCount"), 120);
    EXPECT_EQ(store->GetText("StartTime"), "637000000000000000");
    EXPECT_FALSE(store->Has("Lost"));
    // A log left behind by a kill is not damage, so opening the save must not report anything.
    EXPECT_TRUE(messages.lines.empty());
}

TEST(SqliteStore, ACommitWithoutChangesWritesNothing) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    const auto store = eng::SqliteStore::Open(path);
    store->SetInt("CoinCollectAmount", 50);
    store->Commit();
    RawDb watcher(path);
    // SQLite changes this number on a connection when another connection commits to the file. The
    // numbers compare only within one connection, so the watcher stays open for the whole test and
    // is separate from the store.
    const std::string before = watcher.One("PRAGMA data_version");

    store->Commit();
    store->SetInt("CoinCollectAmount", 50);  // the value it already holds
    EXPECT_FALSE(store->HasPendingWrites());
    store->Commit();
    EXPECT_EQ(watcher.One("PRAGMA data_version"), before);

    store->SetInt("CoinCollectAmount", 100);
    EXPECT_TRUE(store->HasPendingWrites());
    store->Commit();
    EXPECT_FALSE(store->HasPendingWrites());
    // This is the counter-check: a real commit does move the number, so the equality above means
    // that nothing was written.
    EXPECT_NE(watcher.One("PRAGMA data_version"), before);
}

struct DamagedFile {
    // The name becomes the last part of the generated test's name, so it must be unique in the
    // suite and made of letters, digits or underscores.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// GoogleTest finds this function through the argument's namespace and prints the name, where it
// would otherwise dump the struct's raw bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

class SqliteStoreDamaged : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(SqliteStoreDamaged, IsKeptAsideUntouchedAndAFreshStoreStarts) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    GetParam().make(path);
    // The bytes are read before the store opens the file, as the reference for what the kept copy
    // must hold.
    const std::string bytes = ReadBytes(path);
    // A log can hold committed data that the main file does not have yet, so it has to be kept
    // beside the file under the matching name.
    const bool hadLog = fs::exists(path + "-wal");
    const std::string logBytes = hadLog ? ReadBytes(path + "-wal") : "";

    Messages messages;
    auto store = eng::SqliteStore::Open(path, messages.Sink());

    std::vector<std::string> asides;
    for (const auto& file : fs::directory_iterator(folder.path())) {
        const std::string name = file.path().filename().string();
        // SQLite names its side files by adding to the database's name, so the log of a file set
        // aside also starts with "progress.db.damaged-". Without this filter it would count as a
        // second file set aside.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("progress.db.damaged-") && !companion) asides.push_back(file.path().string());
    }
    ASSERT_EQ(asides.size(), 1u);
    const std::string& aside = asides.front();
    // Comparing inside EXPECT_TRUE keeps pages of binary data out of a failure message.
    EXPECT_TRUE(ReadBytes(aside) == bytes);
    if (hadLog) {
        EXPECT_TRUE(ReadBytes(aside + "-wal") == logBytes);
    }
    ASSERT_EQ(messages.lines.size(), 1u);
    // The space after the path matters: the name of the file set aside begins with the same path,
    // so a search for the path alone would be met by that name.
    EXPECT_NE(messages.lines[0].find(path + " "), std::string::npos) << messages.lines[0];
    EXPECT_NE(messages.lines[0].find(aside), std::string::npos) << messages.lines[0];
    // The player hears it too, once, with the place the old file went.
    EXPECT_NE(store->TakeNotice().find(aside), std::string::npos);
    EXPECT_EQ(store->TakeNotice(), "");

    EXPECT_TRUE(store->All().empty());
    store->SetInt("Mission", 2);
    // Destroying the store writes Mission and releases the file, which the open below needs.
    store.reset();
    // The report of the damage is dropped here, so the last check shows that the fresh file opens
    // without a message of its own.
    messages.lines.clear();
    EXPECT_EQ(eng::SqliteStore::Open(path, messages.Sink())->GetInt("Mission"), 2);
    EXPECT_TRUE(messages.lines.empty());
}

// A save as the game leaves it after its first board report.
void GameSave(const std::string& path) {
    // The temporary store is destroyed at the end of this statement, so the progress table and its
    // row are in the file before the board book opens it.
    eng::SqliteStore::Open(path)->SetInt("Highest", 9);
    std::string error;
    const auto book = eng::BoardBook::Open(path, error);
    // A failed ASSERT returns from this helper only. The test is marked as failed, but its caller
    // goes on.
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->KeepAndHold({"highscore", "ann", 9}, error)) << error;
}

// A save with enough rows to span several pages, its second page overwritten.
void WriteBrokenPages(const std::string& path) {
    {
        const auto store = eng::SqliteStore::Open(path);
        // 300 values of 100 bytes make at least 30000 bytes, more than seven pages of 4096, so
        // there is a second page to overwrite and others after it.
        for (int i = 0; i < 300; ++i) store->SetText("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Bytes 4096 to 8191 are replaced. The first page, with the file header, stays whole, so the
    // file still looks like a database and the damage shows only when its pages are checked.
    std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x5a');
    WriteBytes(path, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SqliteStoreDamaged,
    ::testing::Values(
        DamagedFile{"GarbageBytes",
                    [](const std::string& path) {
                        std::string garbage(4096, '\0');
                        // The cast keeps the low byte, so the file begins 11, 48, 85 and is the
                        // same on each run. A SQLite file begins with the letter S, which is 83.
                        for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
                        WriteBytes(path, garbage);
                        WriteBytes(path + "-wal", "not a log either");
                    }},
        DamagedFile{"BrokenPages", WriteBrokenPages},
        // Left with its log unmerged: judging the file must not merge or drop the log.
        DamagedFile{"ProgressTableOfOtherColumnsWithALog",
                    [](const std::string& path) {
                        RawDb raw(path);
                        // The journal mode is set first so that the table and its row go to the
                        // log and not straight into the main file.
                        raw.Exec("PRAGMA journal_mode = WAL; CREATE TABLE progress (id INTEGER, name TEXT); "
                                 "INSERT INTO progress VALUES (1, 'x')");
                        // SQLite merges and deletes the log when the last connection closes.
                        // Without this call the lambda would leave no log, and the log comparison
                        // in the test would be skipped.
                        raw.KeepLogOnClose();
                    }},
        // The index of the keys disagrees with the table: a quick check passes it,
        // and an upsert would then write a key's second row.
        DamagedFile{"IndexOutOfStepWithItsTable",
                    [](const std::string& path) {
                        eng::SqliteStore::Open(path)->SetInt("CoinCount", 5);
                        // SQLite makes this index by itself for the key's uniqueness. With a
                        // single row its root page also holds the entry, so that is the page to
                        // edit.
                        const int page = std::stoi(RawDb(path).One(
                            "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_progress_1'"));
                        // Both connections above are closed by now, so the log is merged and the
                        // main file holds the row and its index entry.
                        std::string bytes = ReadBytes(path);
                        // SQLite counts pages from 1, so page 3 would start at byte 2 * 4096 =
                        // 8192.
                        const std::size_t start = std::size_t(page - 1) * 4096;
                        // The search starts at the index page because the table holds a copy of
                        // the key as well, and changing that one would be a different kind of
                        // damage.
                        const std::size_t at = bytes.find("CoinCount", start);
                        // This also catches a failed search, because npos is larger than any
                        // position in the file.
                        ASSERT_LT(at, start + 4096);
                        // Offset 8 is the final 't', so the index now says "CoinCounu" while the
                        // table still says "CoinCount". The length is unchanged, so the page's
                        // layout stays valid.
                        bytes[at + 8] = 'u';
                        WriteBytes(path, bytes);
                        ASSERT_EQ(RawDb(path).One("PRAGMA quick_check"), "ok");
                    }},
        // Tables with the right columns but not the game's: each makes some write fail.
        DamagedFile{"ProgressTableOfOtherConstraints",
                    [](const std::string& path) {
                        // A value of 99 would be stored and 100 refused, so with such a table the
                        // failure would show only once the numbers had grown.
                        RawDb(path).Exec("CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
                                         "value CHECK (value < 100))");
                    }},
        DamagedFile{"ProgressTableOfOtherKeyType",
                    [](const std::string& path) {
                        // An INTEGER PRIMARY KEY accepts integers only, so a key such as "Mission"
                        // could not be stored at all.
                        RawDb(path).Exec("CREATE TABLE progress (key INTEGER PRIMARY KEY, kind TEXT, value)");
                    }},
        DamagedFile{"ProgressTableWithATrigger",
                    [](const std::string& path) {
                        // The store makes the table itself, so its columns and constraints are
                        // right and the trigger alone is the reason to set the file aside.
                        eng::SqliteStore::Open(path).reset();
                        RawDb(path).Exec("CREATE TRIGGER no_coins BEFORE INSERT ON progress "
                                         "BEGIN SELECT RAISE(ABORT, 'no'); END");
                    }},
        DamagedFile{"ProgressTableWithoutUniqueKeys",
                    [](const std::string& path) {
                        // Without a unique key an upsert has no conflict to act on, and one key
                        // could have several rows.
                        RawDb(path).Exec("CREATE TABLE progress (key, kind, value); INSERT INTO progress VALUES ('a', 'int', 1)");
                    }},
        // Beside the game's own tables, anything else could act on its writes.
        DamagedFile{"BoardTableWithATriggerThatEmptiesProgress",
                    [](const std::string& path) {
                        GameSave(path);
                        // The trigger hangs on the board table but deletes from progress, so
                        // looking at the progress table alone would not find it.
                        RawDb(path).Exec("CREATE TRIGGER wipe AFTER INSERT ON leaderboard BEGIN DELETE FROM progress; END");
                    }},
        DamagedFile{"OutboxWithAnIndex",
                    [](const std::string& path) {
                        GameSave(path);
                        RawDb(path).Exec("CREATE INDEX by_value ON leaderboard_outbox (value)");
                    }},
        DamagedFile{"BoardTableOfOtherColumns",
                    [](const std::string& path) {
                        eng::SqliteStore::Open(path)->SetInt("Highest", 9);
                        RawDb(path).Exec("CREATE TABLE leaderboard (board TEXT, score INTEGER)");
                    }},
        DamagedFile{"AViewBesideTheGamesTables",
                    [](const std::string& path) {
                        GameSave(path);
                        RawDb(path).Exec("CREATE VIEW best AS SELECT * FROM leaderboard");
                    }},
        DamagedFile{"ATableOfSomebodyElsesBesideProgress",
                    [](const std::string& path) {
                        // This file has a progress table, so it counts as a damaged save and is
                        // moved aside. A database with foreign tables and no progress table is
                        // refused where it lies, as the test after this suite shows.
                        eng::SqliteStore::Open(path)->SetInt("Highest", 9);
                        RawDb(path).Exec("CREATE TABLE notes (text TEXT)");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, TheGamesOtherTablesAreKeptAndAForeignDatabaseIsRefusedUntouched) {
    TempFolder folder;
    // The boards' tables, made before the progress table exists, and SQLite's own statistics.
    const std::string ours = folder.File("ours.db");
    {
        std::string error;
        ASSERT_TRUE(eng::BoardBook::Open(ours, error)) << error;
    }
    // ANALYZE makes SQLite add its own sqlite_stat1 table, which must not be taken for somebody
    // else's.
    RawDb(ours).Exec("INSERT INTO leaderboard VALUES ('highscore', 'ann', 9); ANALYZE");
    Messages messages;
    eng::SqliteStore::Open(ours, messages.Sink())->SetInt("Highest", 9);
    // Had the file been set aside, the new one at this path would have no board row to find.
    EXPECT_EQ(RawDb(ours).One("SELECT value FROM leaderboard"), "9");
    EXPECT_EQ(eng::SqliteStore::Open(ours)->GetInt("Highest"), 9);
    EXPECT_TRUE(messages.lines.empty());

    // Somebody else's database: tables of its own and no progress table.
    const std::string foreign = folder.File("contacts.db");
    RawDb(foreign).Exec("CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('someone')");
    const std::string bytes = ReadBytes(foreign);
    const std::vector<std::string> before = folder.Names();
    // Opening for play moves a damaged save aside, so that access is the one most at risk of
    // moving a foreign file. The refusal has to be the same for each of the three.
    for (const eng::StoreAccess access : {eng::StoreAccess::kPlay, eng::StoreAccess::kEdit, eng::StoreAccess::kRead}) {
        try {
            eng::SqliteStore::Open(foreign, messages.Sink(), {access, nullptr});
            ADD_FAILURE() << "a foreign database was opened as a save";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("not a mirefen save"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("table \"people\""), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(ReadBytes(foreign) == bytes);
    // Comparing the folder's names as well as the bytes shows that no log, lock file or copy was
    // left beside the database.
    EXPECT_EQ(folder.Names(), before);
}

// Another writer holding the file: the game's commit gives up at once, keeps
// its writes, and delivers them once the file is free.
TEST(SqliteStore, ABusyFileNeverStallsACommitAndKeepsItsWrites) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    Messages messages;
    const auto store = eng::SqliteStore::Open(path, messages.Sink());
    store->SetInt("CoinCount", 1);
    store->Commit();
    RawDb other(path);
    // This takes SQLite's write lock without changing anything, and the lock lasts until the
    // COMMIT below.
    other.Exec("BEGIN IMMEDIATE");
    // Twenty commits in a row meet the lock. Each new value replaces the pending one, so 21 is the
    // value left to deliver.
    for (int frame = 2; frame <= 21; ++frame) {
        store->SetInt("CoinCount", frame);
        store->Commit();
        EXPECT_TRUE(store->HasPendingWrites());
    }
    // A busy file is expected to become free again, so it is not reported, unlike the lasting
    // failure in the next test.
    EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
    other.Exec("COMMIT");
    // Mission is set only after the lock is gone, so the next commit must carry the new key and
    // the CoinCount that was held back.
    store->SetInt("Mission", 2);
    store->Commit();
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(other.One("SELECT value FROM progress WHERE key = 'CoinCount'"), "21");
    EXPECT_EQ(other.One("SELECT value FROM progress WHERE key = 'Mission'"), "2");
}

TEST(SqliteStore, ACommitThatKeepsFailingIsReportedAndNoticedOnce) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    Messages messages;
    const auto store = eng::SqliteStore::Open(path, messages.Sink());
    // Somebody else's trigger, added while the game runs, refuses every write.
    RawDb(path).Exec("CREATE TRIGGER refuse BEFORE INSERT ON progress BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The value changes each time, so each commit has something to write and fails again, yet one
    // message and one notice are expected for the three failures.
    for (int frame = 1; frame <= 3; ++frame) {
        store->SetInt("CoinCount", frame);
        store->Commit();
    }
    EXPECT_TRUE(store->HasPendingWrites());
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].find("refused"), std::string::npos) << messages.lines[0];
    EXPECT_NE(store->TakeNotice().find("cannot be saved"), std::string::npos);
    EXPECT_EQ(store->TakeNotice(), "");
}

// The game's keys as the test's kind lookup knows them.
std::optional<eng::ValueKind> TwoKinds(std::string_view key) {
    if (key == "CoinCount") return eng::ValueKind::kInt;
    if (key == "StartTime") return eng::ValueKind::kText;
    return std::nullopt;
}

TEST(SqliteStore, AKnownKeyStoredWithTheOtherKindReadsSoundlyIsReportedOnceAndStays) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    eng::SqliteStore::Open(path).reset();
    RawDb raw(path);
    raw.Exec("INSERT INTO progress VALUES ('CoinCount', 'text', '500'), ('StartTime', 'int', 637000000), "
             "('Other', 'text', '7')");
    Messages messages;
    {
        const auto store = eng::SqliteStore::Open(path, messages.Sink(), {eng::StoreAccess::kPlay, TwoKinds});
        // With a kind lookup the stored text is converted to the kind the game expects, so '500'
        // reads as 500. Without one the same cell would read as 0.
        EXPECT_EQ(store->GetInt("CoinCount"), 500);
        EXPECT_EQ(store->GetText("StartTime"), "637000000");
        EXPECT_EQ(store->GetText("Other"), "7");  // a key the game does not know keeps its own kind
        ASSERT_EQ(messages.lines.size(), 2u);
        EXPECT_NE(messages.lines[0].find("\"CoinCount\""), std::string::npos) << messages.lines[0];
        EXPECT_NE(messages.lines[1].find("\"StartTime\""), std::string::npos) << messages.lines[1];
        // This gives the closing store something to write, so the raw queries below show that the
        // mismatched rows survive a real commit and not just an idle close.
        store->SetInt("Mission", 2);
    }
    EXPECT_EQ(raw.One("SELECT kind || ' ' || value FROM progress WHERE key = 'CoinCount'"), "text 500");
    EXPECT_EQ(raw.One("SELECT kind || ' ' || value FROM progress WHERE key = 'StartTime'"), "int 637000000");
    // The game's own write, of the value it reads, stores it under the key's kind.
    eng::SqliteStore::Open(path, messages.Sink(), {eng::StoreAccess::kPlay, TwoKinds})->SetInt("CoinCount", 500);
    // The value is the same 500 as before, so the write has to be triggered by the difference in
    // kind.
    EXPECT_EQ(raw.One("SELECT kind || ' ' || value FROM progress WHERE key = 'CoinCount'"), "int 500");
}

TEST(SqliteStore, AnOpenSaveIsHeldAgainstASecondWriterButNotAReader) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    const auto game = eng::SqliteStore::Open(path);
    game->SetInt("Mission", 2);
    game->Commit();
    EXPECT_THROW(eng::SqliteStore::Open(path, eng::ReportToStderr, {eng::StoreAccess::kEdit, nullptr}), eng::SaveInUse);
    EXPECT_THROW(eng::SqliteStore::Open(path), eng::SaveInUse);
    // A reader gets in while the game holds the save and sees the value committed above.
    EXPECT_EQ(eng::SqliteStore::Open(path, eng::ReportToStderr, {eng::StoreAccess::kRead, nullptr})->GetInt("Mission"), 2);
    // The game still writes after the refused opens.
    game->SetInt("Mission", 3);
    game->Commit();
    // Nothing left pending means the commit reached the file, so the refused opens did not take
    // the game's hold away.
    EXPECT_FALSE(game->HasPendingWrites());
}

TEST(SqliteStore, ReadingCreatesMovesAndWritesNothing) {
    TempFolder folder;
    EXPECT_THROW(eng::SqliteStore::Open(folder.File("typo/progress.db"), eng::ReportToStderr,
                                        {eng::StoreAccess::kRead, nullptr}),
                 std::runtime_error);
    const std::string damaged = folder.File("progress.db");
    WriteBytes(damaged, std::string(4096, 'x'));
    EXPECT_THROW(eng::SqliteStore::Open(damaged, eng::ReportToStderr, {eng::StoreAccess::kRead, nullptr}),
                 std::runtime_error);
    // The one name left shows that the missing "typo" folder was not created and that the damaged
    // file was neither moved nor given a log. Setting a file aside belongs to opening for play.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"progress.db"});
    EXPECT_EQ(ReadBytes(damaged), std::string(4096, 'x'));
}

TEST(SqliteStore, AFileThatCannotBeOpenedIsAnErrorAndNothingMoves) {
    TempFolder folder;
    // A folder where the file should be, and a file where a folder should be: no damage, just no access.
    fs::create_directory(folder.File("progress.db"));
    EXPECT_THROW(eng::SqliteStore::Open(folder.File("progress.db")), std::runtime_error);
    WriteBytes(folder.File("plain"), "x");
    EXPECT_THROW(eng::SqliteStore::Open(folder.File("plain/progress.db")), std::runtime_error);
    // The two entries are the folder and the plain file made above. A file moved aside would be a
    // third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_directory(folder.File("progress.db")));

    std::ostringstream out;
    std::ostringstream err;
    // The command turns the store's exception into exit code 1 and a message that contains the
    // path.
    EXPECT_EQ(RunProgressCommand({"list"}, folder.File("plain/progress.db"), out, err), 1);
    EXPECT_NE(err.str().find("plain"), std::string::npos) << err.str();
}

TEST(SavePaths, DamagedAsideNamesNeverReuseAName) {
    TempFolder folder;
    const std::string path = folder.File("progress.db");
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024, which the
    // name shows as 202403.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    // With -1 mktime works out daylight saving time itself, so the hour in the name stays 07 in
    // whatever time zone the test runs.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const std::string first = path + ".damaged-20240305-070809";
    EXPECT_EQ(eng::DamagedAsideName(path, when), first);
    WriteBytes(first, "earlier damage");
    EXPECT_EQ(eng::DamagedAsideName(path, when), first + "-2");
    // Only the log of "-2" exists, not the file itself, and the name still counts as taken.
    // Otherwise a newly moved database would end up beside an older one's log.
    WriteBytes(first + "-2-wal", "its log");
    EXPECT_EQ(eng::DamagedAsideName(path, when), first + "-3");
}

TEST(SavePaths, DefaultSavePathPrefersXdgThenHome) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path. Unset, empty and relative values fall
    // back to the home folder, and with no home either the result is a bare file name in the
    // working directory.
    const Case cases[] = {
        {"/data", "/home/p", "/data/mirefen/progress.db"},
        {nullptr, "/home/p", "/home/p/.local/share/mirefen/progress.db"},
        {"", "/home/p", "/home/p/.local/share/mirefen/progress.db"},
        {"relative", "/home/p", "/home/p/.local/share/mirefen/progress.db"},
        {nullptr, nullptr, "progress.db"},
        {"", "", "progress.db"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::DefaultSavePathFrom(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "unset") << " / " << (c.home ? c.home : "unset");
}

// --- The progress command ---

class ProgressCommand : public ::testing::Test {
protected:
    struct Result {
        int code = 0;
        std::string out;
        std::string err;
    };
    // Calls share nothing but the path, so a get after a set has to find the value in the file.
    Result Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunProgressCommand(args, path, out, err);
        return {code, out.str(), err.str()};
    }

    TempFolder folder;
    std::string path = folder.File("progress.db");
};

TEST_F(ProgressCommand, SetsGetsAndListsKeys) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"set", "Mission", "2"},
             {"set", "CoinCount", "-2147483648"},
             {"set-text", "StartTime", "637000000000000000"},
             {"set-text", "Note", "a\tb"}}) {
        const Result result = Run(args);
        EXPECT_EQ(result.code, 0) << args[0] << ' ' << args[1] << ": " << result.err;
    }
    EXPECT_EQ(Run({"get", "Mission"}).out, "2\n");
    EXPECT_EQ(Run({"get", "StartTime"}).out, "637000000000000000\n");
    EXPECT_EQ(Run({"get", "Note"}).out, "a\tb\n");
    // An absent key is not an error for get: it prints the number default and exits with 0. A
    // missing save file is one, as a later test shows.
    const Result absent = Run({"get", "Absent"});
    EXPECT_EQ(absent.code, 0);
    EXPECT_EQ(absent.out, "0\n");

    const Result list = Run({"list"});
    EXPECT_EQ(list.code, 0);
    // The lines come in byte order of the keys, not in the order written. The tab inside Note is
    // shown as a backslash and a t, so each line keeps three fields, while get above prints the
    // raw tab.
    EXPECT_EQ(list.out,
              "CoinCount\tint\t-2147483648\n"
              "Mission\tint\t2\n"
              "Note\ttext\ta\\tb\n"
              "StartTime\ttext\t637000000000000000\n");
    EXPECT_EQ(list.err, "");
}

TEST_F(ProgressCommand, WrongUsageExitsWithTwoAndWritesNothing) {
    // A valid save is made first, so the listing at the end can show that the refused calls left
    // its value alone.
    ASSERT_EQ(Run({"set", "Mission", "2"}).code, 0);
    // The first cases have a missing or unknown command, and "List" shows that case counts. Then
    // come wrong argument counts, and then numbers that must match as a whole, so a space, a plus
    // sign, a fraction or hex is refused. The last two lie one beyond each end of int32.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"bogus"},
        {"List"},
        {"list", "extra"},
        {"get"},
        {"get", "Mission", "extra"},
        {"set", "Mission"},
        {"set", "Mission", "3", "4"},
        {"set-text", "Note"},
        {"set", "Mission", ""},
        {"set", "Mission", "3x"},
        {"set", "Mission", " 3"},
        {"set", "Mission", "+3"},
        {"set", "Mission", "3.0"},
        {"set", "Mission", "0x10"},
        {"set", "Mission", "2147483648"},
        {"set", "Mission", "-2147483649"},
    };
    for (const auto& args : wrong) {
        const Result result = Run(args);
        // Calling back() on an empty vector is undefined, so the case without arguments gets a
        // label of its own.
        const std::string shown = args.empty() ? "(none)" : args.back();
        EXPECT_EQ(result.code, 2) << shown;
        EXPECT_NE(result.err.find("usage: mirefen progress"), std::string::npos) << shown;
        EXPECT_EQ(result.out, "") << shown;
    }
    EXPECT_EQ(Run({"list"}).out, "Mission\tint\t2\n");
}

TEST_F(ProgressCommand, AKeyOfTheGameIsWrittenOnlyWithItsOwnKind) {
    const Result text = Run({"set-text", "CoinCount", "500"});
    EXPECT_EQ(text.code, 2);
    EXPECT_NE(text.err.find("use set"), std::string::npos) << text.err;
    const Result number = Run({"set", "StartTime", "5"});
    EXPECT_EQ(number.code, 2);
    EXPECT_NE(number.err.find("use set-text"), std::string::npos) << number.err;
    // Both refusals must come before the save is opened, since opening it for editing would have
    // created the file.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Run({"set-text", "Note", "500"}).code, 0);  // a key the game does not use takes either
}

TEST_F(ProgressCommand, ASaveInUseIsNotEdited) {
    const auto game = eng::SqliteStore::Open(path);
    game->SetInt("CoinCount", 10);
    game->Commit();
    const Result refused = Run({"set", "CoinCount", "999"});
    // The code is 1 and not 2 because the arguments were right and it was the file that could not
    // be edited.
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("in use by a running game"), std::string::npos) << refused.err;
    EXPECT_EQ(Run({"get", "CoinCount"}).out, "10\n");
}

TEST_F(ProgressCommand, ListAndGetOfAMissingSaveCreateNothing) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"list"}, {"get", "Mission"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunProgressCommand(args, folder.File("typo/progress.db"), out, err), 1) << args[0];
        EXPECT_NE(err.str().find("no save file at"), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    // An empty folder shows that the missing "typo" folder was not created on the way to the
    // error.
    EXPECT_TRUE(folder.Names().empty());
}

// --- Time stamps ---

TEST(TimeStamp, ParsesOnlyDigitsThatFitAndFormatsPlainDigits) {
    struct Case {
        std::string text;
        bool parses;
        uint64_t value;
        bool formatsBack;  // FormatTicks(value) gives text again
    };
    // The limits are on length and value alike: twenty digits with leading zeros still parse as 1,
    // twenty-one do not, and 18446744073709551616 is one more than uint64 holds. The text with a
    // NUL is written as two literals because "\02" would be read as a single octal escape.
    const Case cases[] = {
        {"0", true, 0, true},
        {"7", true, 7, true},
        {"637000000000000000", true, 637000000000000000ULL, true},
        {"18446744073709551615", true, UINT64_MAX, true},
        {"007", true, 7, false},
        {"00000000000000000001", true, 1, false},
        {"000000000000000000001", false, 0, false},  // 21 digits
        {"18446744073709551616", false, 0, false},
        {"99999999999999999999", false, 0, false},
        {"", false, 0, false},
        {"-1", false, 0, false},
        {"+1", false, 0, false},
        {" 1", false, 0, false},
        {"1 ", false, 0, false},
        {"12a", false, 0, false},
        {"1.5", false, 0, false},
        {"0x10", false, 0, false},
        {"1,000", false, 0, false},
        {std::string("1\0" "2", 3), false, 0, false},
        {"\xd9\xa3", false, 0, false},  // a digit, but not an ASCII one
    };
    for (const Case& c : cases) {
        // 77 marks the output as untouched: after a refused text it must still be there, so a
        // caller's earlier value survives a failed parse.
        uint64_t out = 77;
        EXPECT_EQ(game::ParseTicks(c.text, out), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(out, c.parses ? c.value : 77u) << '"' << c.text << '"';
        // "007" parses as 7 but formats as "7", so the way back is checked only for texts without
        // extra zeros.
        if (c.formatsBack) {
            EXPECT_EQ(game::FormatTicks(c.value), c.text);
        }
    }
}

}  // namespace
