// Sound recipes: errors name their line, clips come out as long and as pitched
// as written, and every shipped recipe renders to a usable clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "engine/core/ClipCache.h"
#include "engine/core/Sound.h"

namespace {

// A recipe that fails is recorded as a test failure but the clip is still returned, since the
// ASSERT macros work only in functions that return void. The caller then goes on with whatever the
// clip holds.
eng::Clip Render(const std::string& text) {
    eng::Clip clip;
    std::string error;
    EXPECT_TRUE(eng::SynthesizeRecipe("test", text, clip, error)) << error;
    return clip;
}

// Largest absolute sample in [from, to). The end is clamped to the sample count, so the default
// means up to the last sample, and an empty range gives 0.
float Peak(std::span<const float> samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// Frequency from the upward zero crossings in [from, from + count).
double Frequency(const eng::Clip& clip, size_t from, size_t count) {
    // A sine crosses zero upward once per cycle. Over 4410 samples at 44100 Hz, which is 0.1 s, 22
    // crossings give 220 Hz, so a window of that size resolves steps of 10 Hz. Tolerances must
    // leave room for one crossing more or less.
    int crossings = 0;
    for (size_t i = from + 1; i < from + count; ++i)
        if (clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f) ++crossings;
    return crossings * double(clip.sampleRate) / double(count);
}

// The whole message is compared, so rewording an error in the synthesizer needs the same change
// here. The recipe's name comes back as the file name in front of the line number, and blank and
// comment lines count towards that number.
TEST(SoundRecipe, BadLinesAreNamedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Errors that show only once a layer or the recipe is complete still need a line: a faulty
    // layer is named by its own tone or noise line, an empty recipe by its last line. In the
    // overrun case the first layer starts at 0.1, holds for 0.19 and adds the default release of
    // 0.01, which makes 0.3 s.
    const Case cases[] = {
        {"length 0.2\nbogus 3\n", "bad.sound:2: unknown keyword 'bogus'"},
        {"tone sine\n", "bad.sound:1: 'tone' needs a wave and 1 or 2 frequencies"},
        {"tone sinus 440\n", "bad.sound:1: unknown wave 'sinus' (sine, triangle, square, saw)"},
        {"tone sine 10\n", "bad.sound:1: 'tone' 10 is outside 20..20000"},
        {"tone sine 440\n  at\n", "bad.sound:2: 'at' needs 1 value"},
        {"tone sine 440\n  at 0.1 0.2\n", "bad.sound:2: 'at' needs 1 value"},
        {"tone sine 440\n  vibrato 5\n", "bad.sound:2: 'vibrato' needs 2 values"},
        {"tone sine 440\n  lowpass 100 200 300\n", "bad.sound:2: 'lowpass' needs 1 or 2 values"},
        {"loop yes\n", "bad.sound:1: 'loop' takes no value"},
        {"tone sine 440\n  volume 1.5\n", "bad.sound:2: 'volume' 1.5 is outside 0..1"},
        {"tone sine 440\n\n  for 0.2s\n", "bad.sound:3: '0.2s' is not a number"},
        {"tone sine 440\n  for nan\n", "bad.sound:2: 'nan' is not a number"},
        {"length 40\n", "bad.sound:1: 'length' 40 is outside 0.001..30"},
        {"# volume first\nvolume 0.5\ntone sine 440\n", "bad.sound:2: 'volume' must follow a 'tone' or 'noise' line"},
        {"noise\n  vibrato 5 1\n", "bad.sound:2: 'vibrato' applies to tones only"},
        {"tone sine 440\n  at 0.1\n  at 0.2\n", "bad.sound:3: 'at' is given twice for this layer"},
        {"length 0.1\nlength 0.2\n", "bad.sound:2: 'length' is given twice"},
        {"noise\n  scatter 2.5\n", "bad.sound:2: 'scatter' count must be a whole number"},
        {"noise\n  attack 0\n  release 0\n", "bad.sound:1: layer has no length: give it 'for' or an envelope"},
        {"length 0.25\n\ntone sine 440\n  at 0.1\n  for 0.19\ntone sine 880\n",
         "bad.sound:3: layer ends at 0.3 s, after the clip's length of 0.25 s"},
        {"# nothing but a comment\n\n", "bad.sound:2: no 'tone' or 'noise' layer"},
    };
    for (const Case& c : cases) {
        eng::Clip clip;
        std::string error;
        EXPECT_FALSE(eng::SynthesizeRecipe("bad", c.text, clip, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(SoundRecipe, CommentsBlankLinesAndIndentationAreIgnored) {
    // Covers a comment behind both kinds of line, runs of spaces between words, and a tab as
    // indentation.
    const eng::Clip clip = Render("# a note\n\n   tone   sine 440   # middle\n\tfor 0.09 # short\n");
    EXPECT_EQ(clip.name, "test");
    EXPECT_EQ(clip.samples.size(), 4410u) << "0.09 s held and the default release of 0.01 s";
}

TEST(SoundRecipe, LengthIsExactOrUntilTheLastLayerEnds) {
    // 0.25 s at 44100 Hz is 11025 samples. The tone ends after 0.09 + 0.01 s, at sample 4410, so
    // everything from there on must be exactly zero.
    const eng::Clip fixed = Render("length 0.25\ntone sine 440\n  for 0.09\n");
    EXPECT_EQ(fixed.sampleRate, 44100);
    EXPECT_EQ(fixed.samples.size(), 11025u);
    EXPECT_DOUBLE_EQ(fixed.Length(), 0.25);
    EXPECT_EQ(Peak(fixed.samples, 4410), 0.0f) << "silence after the only layer";

    // Without a length line the latest layer end decides: the tone is over at 0.11 s, the noise at
    // 0.1 + 0.19 + 0.01 = 0.3 s, which is 13230 samples.
    const eng::Clip open = Render("tone sine 440\n  for 0.1\nnoise\n  at 0.1\n  for 0.19\n");
    EXPECT_EQ(open.samples.size(), 13230u);
}

TEST(SoundRecipe, SweepRunsFromStartToEndFrequency) {
    // Attack and release are set to zero so that the clip is exactly 1 s long and the sweep is at
    // full level right up to both ends, where the frequency is measured.
    const eng::Clip clip = Render("tone sine 200 2000\n  for 1\n  attack 0\n  release 0\n");
    const size_t tenth = clip.samples.size() / 10;
    const double start = Frequency(clip, 0, tenth);
    const double end = Frequency(clip, clip.samples.size() - tenth, tenth);
    // Even in pitch: over the first and last tenth the sweep averages about 224 and 1790 Hz.
    EXPECT_NEAR(start, 224.0, 12.0);
    EXPECT_NEAR(end, 1790.0, 40.0);
    // The window is centred on the middle: it starts at 5 * 4410 - 2205 = 19845 and so spans 0.45
    // to 0.55 s. The geometric mean is sqrt(200 * 2000), about 632 Hz, where a sweep linear in
    // frequency would give 1100.
    EXPECT_NEAR(Frequency(clip, 5 * tenth - tenth / 2, tenth), 632.0, 20.0) << "half way is the geometric mean";
}

TEST(SoundRecipe, EnvelopeShapesTheLevel) {
    // There is no hold time here, so the envelope alone gives the layer its length.
    const eng::Clip pluck = Render("tone sine 440\n  attack 0.01\n  decay 0.2\n  sustain 0\n");
    // Integer division makes this 44 samples, slightly less than a millisecond. The windows below
    // therefore begin a little early, by about 0.3 ms at 150, which their bounds tolerate.
    const size_t ms = 441 / 10;
    EXPECT_LT(std::abs(pluck.samples.front()), 0.01f) << "starts from silence";
    EXPECT_GT(Peak(pluck.samples, 10 * ms, 20 * ms), 0.8f);
    // At 150 ms the decay has run for 140 of its 200 ms. A straight line would still be near 0.3
    // of the peak, so this bound also asks for a curve that drops faster at first.
    EXPECT_LT(Peak(pluck.samples, 150 * ms, 160 * ms), 0.2f) << "has decayed";
    EXPECT_LT(Peak(pluck.samples, pluck.samples.size() - ms), 0.01f) << "ends in silence";

    // Sustain is written before decay on purpose or not, the order of a layer's settings must not
    // matter. The hold time includes attack and decay but not the release.
    const eng::Clip held = Render("tone sine 440\n  for 0.4\n  sustain 0.5\n  decay 0.05\n  release 0.1\n");
    EXPECT_EQ(held.samples.size(), 22050u) << "held for 0.4 s, then released over 0.1 s";
    // This window lies well after the decay, which is over within the first 100 ms, and ends
    // before the release begins at 400 ms.
    EXPECT_NEAR(Peak(held.samples, 200 * ms, 300 * ms), 0.5f, 0.02f) << "holds the sustain level";
    EXPECT_LT(Peak(held.samples, held.samples.size() - ms), 0.01f);
}

TEST(SoundRecipe, LevelsStayAsWrittenUnlessTheyWouldClip) {
    // A quiet clip must not be raised to full level. The temporary clip lives until the end of the
    // full expression, so the span that Peak reads stays valid.
    EXPECT_NEAR(Peak(Render("tone sine 440\n  for 0.1\n  volume 0.25\n").samples), 0.25f, 0.01f);
    // Two identical squares in step add up to twice the level of one, which has to be brought back
    // within 1. The lower bound checks that the sum is not turned down further than needed.
    const eng::Clip loud = Render("tone square 440\n  for 0.1\ntone square 440\n  for 0.1\n");
    EXPECT_LE(Peak(loud.samples), 1.0f);
    EXPECT_GT(Peak(loud.samples), 0.95f);
}

TEST(SoundRecipe, LoopingClipHasNoSeam) {
    // Filtered noise: without noise that repeats with the clip and a warmed-up
    // filter, the last sample would jump to an unrelated first one.
    const eng::Clip noise = Render("length 0.5\nloop\nnoise\n  for 0.5\n  attack 0\n  release 0\n  lowpass 200\n");
    // Root mean square of the steps between neighbours inside the clip. The step from the last
    // sample back to the first is left out, because that is the one being judged against it.
    double steps = 0.0;
    for (size_t i = 1; i < noise.samples.size(); ++i) steps += std::pow(noise.samples[i] - noise.samples[i - 1], 2.0);
    const double typicalStep = std::sqrt(steps / double(noise.samples.size() - 1));
    EXPECT_LT(std::abs(noise.samples.front() - noise.samples.back()), 4.0 * typicalStep);

    // The tone runs from 0.9 to 1.11 s with its release, so about 0.11 s, or 4851 samples, wrap
    // round to the start, and the first 4000 lie within that. In a recipe without loop, a layer
    // past the length is an error.
    const eng::Clip wrapped = Render("length 1\nloop\ntone sine 440\n  at 0.9\n  for 0.2\n");
    EXPECT_GT(Peak(wrapped.samples, 0, 4000), 0.5f) << "the part past the end plays at the start";
}

TEST(SoundRecipe, ScatterSpreadsCopiesAndRendersTheSameEveryTime) {
    // Five copies of a 0.01 s tone in 1 s leave most of the clip silent, so a sound in each 0.2 s
    // fifth shows that the copies are spread out and not bunched together.
    const std::string text = "length 1\ntone sine 1000\n  for 0.01\n  scatter 5 3\n";
    const eng::Clip clip = Render(text);
    const size_t fifth = clip.samples.size() / 5;
    for (size_t k = 0; k < 5; ++k) EXPECT_GT(Peak(clip.samples, k * fifth, (k + 1) * fifth), 0.1f) << "fifth " << k;
    // Exact equality, with no tolerance: placing the copies must not depend on a clock or on how
    // often the synthesizer has run before.
    EXPECT_TRUE(std::ranges::equal(Render(text).samples, clip.samples));
}

TEST(SoundBank, LoadsEveryRecipeOfAFolderAndNamesTheBadOne) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "sound_bank_test";
    // A run that stopped at a failed ASSERT leaves its folder behind, and old recipes in it would
    // change the result.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed before the next statement reads
    // the folder.
    const auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    // Written in reverse order, so that the sorted names expected below do not come from the order
    // of creation.
    write("b.sound", "tone sine 440\n  for 0.09\n");
    write("a.sound", "noise\n  for 0.1\n");
    write("notes.txt", "not a recipe");

    eng::SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.LoadDirectory(folder.string(), error)) << error;
    EXPECT_EQ(bank.Names(), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(bank.Find("b"), nullptr);
    EXPECT_EQ(bank.Find("b")->samples.size(), 4410u);
    EXPECT_EQ(bank.Find("notes"), nullptr);

    write("c.sound", "tone sine 440\n\n  decay -1\n");
    write("d.sound", "bogus\n");
    EXPECT_FALSE(eng::SoundBank().LoadDirectory(folder.string(), error));
    EXPECT_EQ(error, "c.sound:3: 'decay' -1 is outside 0..10") << "the first bad file by name";

    EXPECT_FALSE(eng::SoundBank().LoadDirectory((folder / "missing").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

TEST(SoundBank, ShippedRecipesAllRenderToCleanClips) {
    eng::SoundBank bank;
    std::string error;
    // The assets macro has to expand to a string literal, since it is joined to the folder name at
    // compile time.
    ASSERT_TRUE(bank.LoadDirectory(MIREFEN_ASSETS_DIR "/sounds", error)) << error;
    // This list catches a recipe that has gone from the folder. The loop below goes by the
    // folder's own names, so it also covers recipes that are not listed here.
    for (const char* name : {"land", "land_double", "land_hyper", "coin", "star", "zap", "lost", "splash", "button",
                             "window", "rain", "ambience", "revive", "caught", "feed", "purchase"})
        EXPECT_NE(bank.Find(name), nullptr) << name;
    for (const std::string& name : bank.Names()) {
        const std::span<const float> samples = bank.Find(name)->samples;
        const float peak = Peak(samples);
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.05f) << name << " is (nearly) silent";
        // One-shots start and end near silence, so they do not click; the
        // loops' seams are checked by their own looping rule above.
        if (name != "rain" && name != "ambience") {
            EXPECT_LT(std::abs(samples.front()), 0.05f) << name;
            EXPECT_LT(std::abs(samples.back()), 0.05f) << name;
        }
    }
    EXPECT_NEAR(bank.Find("rain")->Length(), 4.0, 0.5);
    EXPECT_NEAR(bank.Find("ambience")->Length(), 6.0, 0.5);
}

TEST(SoundBank, ReadRecipesRenderOnFirstUseOrOneAtATimeAsTheyWouldAtLoad) {
    // One bank renders everything while loading and serves as the reference. The other only reads
    // the recipes and renders a clip when asked for it.
    eng::SoundBank loaded, read;
    std::string error;
    ASSERT_TRUE(loaded.LoadDirectory(MIREFEN_ASSETS_DIR "/sounds", error)) << error;
    ASSERT_TRUE(read.ReadDirectory(MIREFEN_ASSETS_DIR "/sounds", error)) << error;
    EXPECT_EQ(read.Names(), loaded.Names());
    // The length is known before the clip is rendered, and is the rendered one's.
    for (const std::string& name : loaded.Names()) EXPECT_EQ(read.Length(name), loaded.Find(name)->Length()) << name;
    EXPECT_EQ(read.Length("no such sound"), 0.0);
    EXPECT_EQ(read.Find("no such sound"), nullptr);
    // This first lookup renders one clip, so RenderNext has one fewer to do below. Asking for the
    // lengths above must not have rendered anything, or the count would come out lower.
    ASSERT_NE(read.Find("ambience"), nullptr);
    EXPECT_TRUE(std::ranges::equal(read.Find("ambience")->samples, loaded.Find("ambience")->samples));
    size_t rendered = 0;
    while (read.RenderNext()) ++rendered;
    EXPECT_EQ(rendered, loaded.Names().size() - 1) << "all but the one already found";
    for (const std::string& name : loaded.Names())
        EXPECT_TRUE(std::ranges::equal(read.Find(name)->samples, loaded.Find(name)->samples)) << name;

    // A bad recipe is named when the folder is read, not when it is first played.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "sound_read_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.sound") << "tone sine 440\n  for 0.1\n";
    std::ofstream(folder / "b.sound") << "tone sine 440\n\n  decay -1\n";
    EXPECT_FALSE(eng::SoundBank().ReadDirectory(folder.string(), error));
    EXPECT_EQ(error, "b.sound:3: 'decay' -1 is outside 0..10");
    std::filesystem::remove_all(folder);
}

TEST(SoundBank, ACachedClipIsTakenUntilItsRecipeOrTheBuildChanges) {
    namespace fs = std::filesystem;
    // Recipes and cache entries get separate folders, so that listing the cache finds entries
    // only.
    const fs::path root = fs::path(testing::TempDir()) / "clip_cache_test";
    fs::remove_all(root);
    fs::create_directories(root / "recipes");
    fs::create_directories(root / "cache");
    std::ofstream(root / "recipes" / "beep.sound") << "tone sine 440\n  for 0.01\n";
    const eng::ClipCache cache((root / "cache").string(), 1);
    // Copies the samples out, because the bank that owns them is gone once load returns. A missing
    // clip gives an empty vector.
    const auto samples = [](const eng::SoundBank& bank) {
        const eng::Clip* clip = bank.Find("beep");
        return clip != nullptr ? std::vector<float>(clip->samples.begin(), clip->samples.end()) : std::vector<float>{};
    };
    // Each call uses a new bank, so nothing but the cache folder can carry a clip from one load to
    // the next.
    const auto load = [&](const eng::ClipCache& with) {
        eng::SoundBank bank;
        std::string error;
        EXPECT_TRUE(bank.LoadDirectory((root / "recipes").string(), error, 1, &with)) << error;
        return samples(bank);
    };
    const std::vector<float> rendered = load(eng::ClipCache("", 1));  // a cache that keeps nothing
    ASSERT_FALSE(rendered.empty());
    EXPECT_EQ(load(cache), rendered) << "rendered, written, and taken back from its new entry";

    // Mark the entry, so a clip taken from it shows.
    std::vector<fs::path> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(root / "cache")) entries.push_back(e.path());
    // The load without a folder must have left nothing here, and the load with one exactly one
    // entry for the one recipe.
    ASSERT_EQ(entries.size(), 1u);
    const auto entrySize = fs::file_size(entries[0]);
    {
        // Opening for both reading and writing keeps the existing content, where writing alone
        // would truncate the file. The inner block closes the stream before the entry is loaded.
        std::fstream entry(entries[0], std::ios::in | std::ios::out | std::ios::binary);
        // The samples end the entry, so overwriting its last four bytes changes only the clip's
        // last sample.
        entry.seekp(std::streamoff(entrySize - sizeof(float)));
        const float mark = 0.25f;
        entry.write(reinterpret_cast<const char*>(&mark), sizeof mark);
    }
    EXPECT_EQ(load(cache).back(), 0.25f) << "taken from the cache";
    {
        // A clip is kept from its entry mapped: one whose entry is removed, or
        // replaced as a new entry is written, still plays whole.
        eng::SoundBank held;
        std::string error;
        ASSERT_TRUE(held.LoadDirectory((root / "recipes").string(), error, 1, &cache)) << error;
        const std::vector<float> marked = samples(held);
        // The copy goes outside the cache folder and keeps the mark, so that the rename below
        // restores the same marked entry for the checks that follow.
        fs::copy_file(entries[0], root / "copy");
        fs::remove(entries[0]);
        EXPECT_EQ(samples(held), marked);
        fs::rename(root / "copy", entries[0]);
        EXPECT_EQ(samples(held), marked);
    }
    // The marked entry is still in place, so getting the unmarked samples proves that it was not
    // used.
    EXPECT_EQ(load(eng::ClipCache((root / "cache").string(), 2)), rendered) << "another build renders afresh";

    // Taking off two bytes cuts the last float in half. The entry must be recognised as incomplete
    // and not played short.
    fs::resize_file(entries[0], entrySize - 2);
    EXPECT_EQ(load(cache), rendered) << "a damaged entry is rendered again, and replaced";
    EXPECT_EQ(fs::file_size(entries[0]), entrySize);

    // The name stays the same and only the text changes, from 0.02 s (882 samples) to 0.51 s
    // (22491) with the release, so a stale entry would show as too short.
    std::ofstream(root / "recipes" / "beep.sound") << "tone sine 440\n  for 0.5\n";
    EXPECT_GT(load(cache).size(), rendered.size()) << "an edited recipe misses";
    fs::remove_all(root);
}

TEST(SoundBank, RendersTheSameClipsHoweverManyThreadsShareTheWork) {
    std::string error;
    eng::SoundBank alone, shared;
    // The last argument is the number of threads, one against three. The samples must match
    // exactly, so rendering a recipe may not draw on state shared with the others, such as a
    // common random sequence.
    ASSERT_TRUE(alone.LoadDirectory(MIREFEN_ASSETS_DIR "/sounds", error, 1)) << error;
    ASSERT_TRUE(shared.LoadDirectory(MIREFEN_ASSETS_DIR "/sounds", error, 3)) << error;
    ASSERT_EQ(alone.Names(), shared.Names());
    for (const std::string& name : alone.Names())
        EXPECT_TRUE(std::ranges::equal(alone.Find(name)->samples, shared.Find(name)->samples)) << name;
}

}  // namespace
