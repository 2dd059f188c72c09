// The boards kept in the save file and the leaderboards command that prints them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LeaderboardsCommand.h"
#include "engine/services/BoardBook.h"
#include "engine/services/PlayerProfile.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/RedisServer.h"

namespace {

namespace fs = std::filesystem;
using eng::BoardBook;
using eng::BoardEntry;
using eng::HeldReport;

// Runs the save-file boards and the leaderboards command against a real file in a scratch
// directory. Tests fill the save through GameSave or write the file themselves, then read it back
// through the book or through Command, which captures the exit code and both streams. SetUp only
// picks the path, so a test that never writes a save starts without one.
class Boards : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests that run at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("mirefen-boards-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so anything left under the same name is cleared
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = (dir / "progress.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // A save as the game leaves it: the progress store, then its boards.
    std::unique_ptr<BoardBook> GameSave() {
        // The store is a temporary, let go at the end of this statement, before the book opens the
        // same file.
        eng::SqliteStore::Open(save)->SetInt("Highest", 9);
        std::string error;
        auto book = BoardBook::Open(save, error);
        // ASSERT_TRUE would not compile here, as it needs a function returning void.
        EXPECT_TRUE(book) << error;
        return book;
    }
    int Command(std::string& out, std::string& err, const std::string& url = "") {
        Options o;
        o.leaderboardsUrl = url;
        std::ostringstream o1, o2;
        int code = RunLeaderboardsCommand(o, save, o1, o2);
        // Both strings are replaced on each call, so a test can reuse them without seeing the last
        // run's text.
        out = o1.str();
        err = o2.str();
        return code;
    }
    fs::path dir;
    std::string save;
};

TEST_F(Boards, ABestIsNeverLoweredAndEntriesComeBestFirst) {
    auto book = GameSave();
    std::string error;
    // For cy, 5 stays when 2 arrives and gives way to 4000000000, which is past the signed 32-bit
    // limit of 2147483647 and so shows that values stay 64-bit. The tie at 30 lists ann before bo.
    for (auto [player, value] : std::vector<std::pair<const char*, int64_t>>{
             {"cy", 5}, {"ann", 30}, {"cy", 2}, {"bo", 30}, {"cy", 4000000000LL}})
        ASSERT_TRUE(book->Keep("highscore", player, value, error)) << error;
    EXPECT_EQ(book->Entries("highscore"),
              (std::vector<BoardEntry>{{"cy", 4000000000LL}, {"ann", 30}, {"bo", 30}}));
    EXPECT_TRUE(book->Entries("turtles").empty());
}

TEST_F(Boards, AHeldReportLeavesOnlyWhenTheServerHasItsValue) {
    auto book = GameSave();
    std::string error;
    ASSERT_TRUE(book->Hold({"highscore", "ann", 10}, error));
    ASSERT_TRUE(book->Hold({"highscore", "ann", 25}, error));  // raised while the first was on its way
    ASSERT_TRUE(book->Hold({"highscore", "ann", 20}, error));  // lower: the held best stays
    // The held value is 25 by now, so news that 10 arrived must not clear it; only the delivery of
    // 25 does.
    ASSERT_TRUE(book->Delivered({"highscore", "ann", 10}, error));
    EXPECT_EQ(book->Held(), (std::vector<HeldReport>{{"highscore", "ann", 25}})) << "the higher one still goes out";
    ASSERT_TRUE(book->Delivered({"highscore", "ann", 25}, error));
    EXPECT_TRUE(book->Held().empty());
}

TEST_F(Boards, TheCommandPrintsTheGamesBoardsInOrderBestFirst) {
    {
        // The inner scope closes the book before the command opens the save. Boards are filled in
        // another order than they are printed, so the expected order has to come from the command.
        auto book = GameSave();
        std::string error;
        book->Keep("turtles", "ann", 2, error);
        book->Keep("highscore", "bo", 12, error);
        book->Keep("highscore", "ann", 40, error);
        book->Keep("tadpoles", "ann", 3, error);
        // Tab separates the fields and newline ends a row, so each is printed as '?' and the entry
        // still takes one line.
        book->Keep("tadpoles", "odd\tname\n", 1, error);  // from a damaged or edited save
    }
    std::string out, err;
    ASSERT_EQ(Command(out, err), 0) << err;
    EXPECT_EQ(out,
              "tadpoles\tann\t3\n"
              "tadpoles\todd?name?\t1\n"
              "highscore\tann\t40\n"
              "highscore\tbo\t12\n"
              "turtles\tann\t2\n");
}

TEST_F(Boards, TheCommandReadsASaveWithoutChangingItAndRefusesWhatIsNotOne) {
    std::string out, err;
    EXPECT_EQ(Command(out, err), 1) << "no save yet";
    EXPECT_NE(err.find("no save file at " + save), std::string::npos) << err;
    // SQLite creates a missing file by default, so a failed read must be shown to leave none
    // behind.
    EXPECT_FALSE(fs::exists(save));

    eng::SqliteStore::Open(save)->SetInt("Highest", 9);  // a save from before the boards
    ASSERT_EQ(Command(out, err), 0) << err;
    EXPECT_EQ(out, "");

    // The stream is a temporary too, so the text is flushed and closed before the command reads
    // it.
    std::ofstream(save, std::ios::trunc) << "not a database at all, but long enough to look like a file";
    EXPECT_EQ(Command(out, err), 1);
    std::ifstream back(save);
    std::string kept((std::istreambuf_iterator<char>(back)), {});
    EXPECT_EQ(kept, "not a database at all, but long enough to look like a file");
}

TEST_F(Boards, TheCommandSaysWhenTheSharedBoardsCannotBeReachedWithoutThePassword) {
    testing_support::RedisServer server;  // never started: its port refuses
    std::string out, err;
    std::string url = "redis://:hunter22@127.0.0.1:" + std::to_string(server.port());
    EXPECT_EQ(Command(out, err, url), 1);
    EXPECT_NE(err.find("redis://127.0.0.1:" + std::to_string(server.port())), std::string::npos) << err;
    EXPECT_EQ(err.find("hunter22"), std::string::npos) << err;
    // With no host in the URL the code is 2, apart from the 1 for a server that does not answer,
    // and this message must hide the password as well.
    EXPECT_EQ(Command(out, err, "redis://:hunter22@"), 2);
    EXPECT_EQ(err.find("hunter22"), std::string::npos) << err;
}

// Names come from anybody on a shared server: cut between letters, one line.
TEST(PlayerNames, AreCutBetweenLettersAndKeptOnOneLine) {
    EXPECT_EQ(eng::CutAtLetter("short", 13), "short");
    // Twelve letters fill bytes 1 to 12 and the accented one takes 13 and 14, so a plain cut at 13
    // would leave half of it; the cut falls back to 12.
    EXPECT_EQ(eng::CutAtLetter("abcdefghijkl\xc3\xa9z", 13), "abcdefghijkl") << "not inside the two-byte letter";
    EXPECT_EQ(eng::CleanPlayerName("ann\nbo\x7f"), "ann?bo?");
    EXPECT_EQ(eng::CleanPlayerName(std::string(40, 'x')).size(), 32u);
}

}  // namespace
