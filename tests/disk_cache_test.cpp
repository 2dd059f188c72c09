/*
 * Lays out a cache folder whose entries have chosen ages, prunes it once and checks which entries
 * remain. An entry's age is its folder's modification time, so each folder is filled first and
 * dated afterwards. A clip stays mapped through the pruning, to show that deleting its file does
 * not disturb a reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ClipCache.h"
#include "engine/core/DiskCache.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A sounds folder as a machine has it after a few updates: the running build's
// folder, builds used long ago and lately, and entries of the layout before
// build folders. Another build's game is running, with a clip mapped.
TEST(DiskCache, PruningKeepsTheRunningBuildAndOtherBuildsUsedLately) {
    const fs::path kind = fs::path(::testing::TempDir()) / "prune-sounds";
    fs::remove_all(kind);
    const auto now = fs::file_time_type::clock::now();
    // The time is set last, because creating a file in a folder updates the folder's own time.
    const auto make = [&](const std::string& build, fs::file_time_type used) {
        fs::create_directories(kind / build);
        std::ofstream(kind / build / "splash-0123456789abcdef.clip") << "entry";
        fs::last_write_time(kind / build, used);
    };
    const std::string current = eng::BuildFolderName(1), old = eng::BuildFolderName(2),
                      lately = eng::BuildFolderName(3), running = eng::BuildFolderName(4);
    // The current build is made the oldest, so nothing but its name can save it. The next two lie
    // on either side of the age limit.
    make(current, now - 100h);
    make(old, now - 25h);
    make(lately, now - 23h);
    std::ofstream(kind / "splash-fedcba9876543210.clip") << "old layout";

    fs::create_directories(kind / running);
    const eng::ClipCache other((kind / running).string(), 4);
    eng::Clip clip;
    clip.name = "splash";
    clip.sampleRate = 8000;
    const std::vector<float> samples(4096, 0.5f);
    clip.samples = samples;
    ASSERT_TRUE(other.Store("splash", "recipe", clip));
    eng::Clip mapped;
    ASSERT_TRUE(other.Load("splash", "recipe", mapped));
    // Dated after Store, which writes into the folder.
    fs::last_write_time(kind / running, now - 48h);

    // Three go: the old build, the other running build and the loose file, which is brand new and
    // so is not judged by age.
    EXPECT_EQ(eng::PruneOtherBuilds(kind.string(), current, eng::kOtherBuildsKept), 3u);
    std::vector<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(kind)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{current, lately}));
    EXPECT_TRUE(fs::exists(kind / current / "splash-0123456789abcdef.clip"));
    EXPECT_LT(fs::file_time_type::clock::now() - fs::last_write_time(kind / current), 1h)
        << "the running build's folder is marked as used now";
    EXPECT_EQ(std::vector<float>(mapped.samples.begin(), mapped.samples.end()), samples)
        << "a clip mapped by the other build's game still plays whole";

    // A folder that does not exist counts as nothing to prune, not as an error.
    EXPECT_EQ(eng::PruneOtherBuilds((kind / "missing").string(), current, eng::kOtherBuildsKept), 0u);
    fs::remove_all(kind);
}
