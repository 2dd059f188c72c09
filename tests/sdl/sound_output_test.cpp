// The game's mix as it leaves the program: SDL's "disk" audio driver writes the
// output device's samples to a file, so a test can hear what a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/sdl/Mixer.h"
#include "engine/store/MemoryStore.h"

using namespace eng;

namespace {

constexpr int kRate = 44100;
constexpr size_t kFrameBytes = 2 * sizeof(float);  // stereo float, as the mixer asks

struct Recording : ::testing::Test {
    Recording() {
        RegisterBuiltinTypes();
        std::string error;
        EXPECT_TRUE(sounds.LoadDirectory(std::string(MIREFEN_ASSETS_DIR) + "/sounds", error)) << error;
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // a 12 ms block every millisecond: ten times real time
        mixer = std::make_unique<Mixer>();
        world.SetAudioSink(mixer.get());
    }
    ~Recording() override {
        world.SetAudioSink(nullptr);
        mixer.reset();
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(file);
    }
    size_t Frames() const {
        std::error_code ec;
        auto bytes = std::filesystem::file_size(file, ec);
        return ec ? 0 : size_t(bytes) / kFrameBytes;
    }
    // Waits until the device has written this many frames (or gives up after a
    // minute, which only a broken driver takes), then reads the left channel.
    std::vector<float> Left(size_t from, size_t count) {
        for (int i = 0; i < 60000 && Frames() < from + count + 2048; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ifstream in(file, std::ios::binary);
        std::vector<float> frames(2 * count);
        in.seekg(std::streamoff(from * kFrameBytes));
        in.read(reinterpret_cast<char*>(frames.data()), std::streamsize(frames.size() * sizeof(float)));
        std::vector<float> left(count);
        for (size_t i = 0; i < count; ++i) left[i] = frames[2 * i];
        return left;
    }
    AudioSource& Source(const std::string& clip, float volume, bool loop = false) {
        auto& s = world.CreateObject(clip).Add<AudioSource>();
        s.clip = clip;
        s.volume = volume;
        s.loop = loop;
        return s;
    }
    size_t ClipFrames(const std::string& clip) const { return size_t(sounds.Find(clip)->Length() * kRate); }

    // One file per test: ctest runs them side by side.
    std::string file = (std::filesystem::temp_directory_path() /
                        (std::string("mirefen_sound_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                         "_" + std::to_string(getpid()) + ".raw"))
                           .string();
    MemoryStore store;
    Content content{MIREFEN_ASSETS_DIR};
    SoundBank sounds;
    World world{store, content, sounds};
    std::unique_ptr<Mixer> mixer;
};

float Peak(const std::vector<float>& v) {
    float peak = 0.0f;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    return peak;
}

// The landing, a coin, a purchase and a button press each reach the output,
// and nothing the mix writes reaches full scale.
TEST_F(Recording, EveryActionsSoundIsHeardAndTheMixNeverClips) {
    for (const char* clip : {"land", "coin", "purchase", "button"}) {
        ASSERT_NE(sounds.Find(clip), nullptr) << clip;
        size_t start = Frames();
        Source(clip, 0.8f).Play();
        std::vector<float> heard = Left(start, ClipFrames(clip) + kRate / 10);
        EXPECT_GT(Peak(heard), 0.05f) << clip << " is heard";
        EXPECT_LT(Peak(heard), 1.0f) << clip;
    }
    // Everything at once, over the ambience: still below full scale.
    size_t start = Frames();
    Source("ambience", 0.35f, true).Play();
    for (const char* clip : {"land", "coin", "purchase", "button", "star", "lost"}) Source(clip, 1.0f).Play();
    EXPECT_LT(Peak(Left(start, kRate)), 1.0f);
}

// Across its seam the ambience moves no more from one sample to the next than
// it does anywhere inside: a click would be a step far larger.
TEST_F(Recording, TheAmbienceLoopsWithoutAClick) {
    const Clip& clip = *sounds.Find("ambience");
    float inner = 0.0f;
    for (size_t i = 1; i < clip.samples.size(); ++i) inner = std::max(inner, std::fabs(clip.samples[i] - clip.samples[i - 1]));
    size_t start = Frames();
    Source("ambience", 1.0f, true).Play();
    std::vector<float> heard = Left(start, size_t(2.2 * clip.Length() * kRate));
    float step = 0.0f;
    for (size_t i = 1; i < heard.size(); ++i) step = std::max(step, std::fabs(heard[i] - heard[i - 1]));
    EXPECT_GT(Peak(heard), 0.01f) << "it plays";
    // The mix scales by its master volume (0.8); resampling only smooths.
    EXPECT_LE(step, 1.2f * inner) << "the seam, crossed twice, adds no step";
}

}  // namespace
