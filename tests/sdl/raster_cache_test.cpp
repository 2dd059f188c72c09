// The disk cache of rasterised art: what is stored comes back pixel for pixel,
// and anything that does not match the request misses instead of drawing garbage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/sdl/RasterCache.h"

using eng::sdl::CachedPixels;
using eng::sdl::PictureInfo;
using eng::sdl::RasterCache;

namespace {

TEST(RasterCache, StoredPixelsComeBackAndMismatchesMiss) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "raster_cache_test";
    std::filesystem::remove_all(dir);
    RasterCache cache(dir.string());
    EXPECT_FALSE(cache.HoldsPixels()) << "a first launch";
    // Three by two pixels, stored from rows four pixels apart.
    const std::vector<uint32_t> rows = {1, 2, 3, 0xdead, 4, 5, 6, 0xbeef};
    cache.StorePixels("leaf", 42, 3, 2, rows.data(), 4);
    EXPECT_TRUE(cache.HoldsPixels());

    CachedPixels got;
    ASSERT_TRUE(cache.LoadPixels("leaf", 42, 3, 2, got));
    EXPECT_EQ(std::vector<uint32_t>(got.data(), got.data() + 6), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    CachedPixels moved = std::move(got);
    EXPECT_EQ(moved.data()[5], 6u) << "the mapping moves with the pixels";
    EXPECT_EQ(got.data(), nullptr);

    CachedPixels miss;
    EXPECT_FALSE(cache.LoadPixels("leaf", 43, 3, 2, miss)) << "an edited picture has another stamp";
    EXPECT_FALSE(cache.LoadPixels("leaf", 42, 2, 3, miss)) << "another size";
    EXPECT_FALSE(cache.LoadPixels("../leaf", 42, 3, 2, miss)) << "only plain names";

    // A damaged entry: cut short, or a header that does not match its name.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir)) {
        std::filesystem::resize_file(entry.path(), std::filesystem::file_size(entry.path()) - 4);
        EXPECT_FALSE(cache.LoadPixels("leaf", 42, 3, 2, miss)) << "cut short";
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc).write("MRF1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 36);
        EXPECT_FALSE(cache.LoadPixels("leaf", 42, 3, 2, miss)) << "a header of another size";
    }
    EXPECT_EQ(miss.data(), nullptr);
    std::filesystem::remove_all(dir);
}

// A picture's size and flatness come back as stored, unknown flatness included;
// a damaged entry misses.
TEST(RasterCache, PictureInfoComesBackAndADamagedEntryMisses) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "raster_cache_info_test";
    std::filesystem::remove_all(dir);
    RasterCache cache(dir.string());
    const PictureInfo stored[] = {{{100, 50}, false, false, 0},
                                  {{100, 50}, true, false, 0},
                                  {{12.5f, 3}, true, true, 0x80336699u}};
    for (const PictureInfo& info : stored) {
        cache.StoreInfo("shade", 7, info);
        PictureInfo got;
        ASSERT_TRUE(cache.LoadInfo("shade", 7, got));
        EXPECT_EQ(got.svgSize, info.svgSize);
        EXPECT_EQ(got.flatKnown, info.flatKnown);
        EXPECT_EQ(got.flat, info.flat);
        EXPECT_EQ(got.flatColour, info.flatColour);
    }
    EXPECT_FALSE(cache.HoldsPixels()) << "a picture's size is no raster";
    PictureInfo got;
    EXPECT_FALSE(cache.LoadInfo("shade", 8, got)) << "another stamp";
    for (const char* damaged : {"100 50", "100 50 12g45678", "0 50 -", "100 50 123"}) {
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir))
            std::ofstream(entry.path(), std::ios::trunc) << damaged << "\n";
        EXPECT_FALSE(cache.LoadInfo("shade", 7, got)) << damaged;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
