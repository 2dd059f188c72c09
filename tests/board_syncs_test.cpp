// The boards' writes happen on the game thread, so they must not wait for the
// disk: they make no sync of their own (the store's commit of a frame syncs the
// log they share), and are still safe from a kill the moment they are made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/services/BoardBook.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/SyncCounter.h"

namespace {

namespace fs = std::filesystem;
using eng::HeldReport;

TEST(BoardWrites, MakeNoDiskSyncOfTheirOwnAndOutliveAKill) {
    fs::path dir = fs::temp_directory_path() / ("mirefen-board-syncs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = (dir / "progress.db").string();
    testing_support::SyncCounter counter;
    auto store = eng::SqliteStore::Open(save);
    store->SetInt("Highest", 40);
    store->Commit();
    ASSERT_GT(counter.syncs(), 0) << "a commit of the store syncs";
    std::string error;
    auto book = eng::BoardBook::Open(save, error);
    ASSERT_TRUE(book) << error;

    const int before = counter.syncs();
    EXPECT_TRUE(book->KeepAndHold({"highscore", "ann", 40}, error)) << error;
    EXPECT_TRUE(book->Keep("tadpoles", "ann", 3, error)) << error;
    EXPECT_TRUE(book->Hold({"tadpoles", "ann", 3}, error)) << error;
    EXPECT_TRUE(book->Delivered({"highscore", "ann", 40}, error)) << error;
    EXPECT_EQ(counter.syncs(), before);

    pid_t child = ::fork();
    if (child == 0) {
        std::string why;
        auto theirs = eng::BoardBook::Open(save, why);
        if (theirs && theirs->KeepAndHold({"turtles", "ann", 5}, why)) ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child wrote its report and was killed";
    EXPECT_EQ(book->Held(), (std::vector<HeldReport>{{"tadpoles", "ann", 3}, {"turtles", "ann", 5}}));

    book.reset();
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
