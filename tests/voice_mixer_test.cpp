// The mixer's voices without an audio device: timing, pitch, looping, and
// level changes that glide instead of clicking.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/VoiceMixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kGlide = kRate / 200;  // frames of a 5 ms glide

class VoiceMixerTest : public testing::Test {
protected:
    VoiceMixerTest() {
        mixer.SetMasterVolume(1.0f);
        Mix(kGlide);  // lets the master level glide up from its default
        std::vector<float> rising;
        for (int i = 0; i < 100; ++i) rising.push_back(float(i) / 200.0f);  // 0 .. 0.495
        ramp.Own(std::move(rising));
        flat.Own(std::vector<float>(kRate, 0.5f));
    }

    std::vector<float> Mix(int frames, int channels = 1) {
        std::vector<float> out(size_t(frames * channels), -9.0f);
        mixer.Mix(out.data(), frames, channels);
        return out;
    }

    eng::VoiceMixer mixer{kRate};
    eng::Clip ramp;  // 100 samples rising from 0
    eng::Clip flat;  // one second at 0.5
};

TEST_F(VoiceMixerTest, PlaysTheClipAfterItsDelayAndThenFreesTheVoice) {
    mixer.Play(7, ramp, 1.0f, 1.0f, false, 10.0 / kRate);
    const std::vector<float> out = Mix(120);
    for (int f = 0; f < 10; ++f) EXPECT_EQ(out[f], 0.0f) << "waiting, frame " << f;
    for (int f = 0; f < 100; ++f) EXPECT_FLOAT_EQ(out[10 + f], ramp.samples[f]) << f;
    EXPECT_EQ(out[110], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(VoiceMixerTest, PitchIsAPlaybackRateWithInterpolation) {
    mixer.Play(1, ramp, 1.0f, 2.0f, false, 0.0);
    std::vector<float> out = Mix(60);
    EXPECT_FLOAT_EQ(out[10], ramp.samples[20]);
    EXPECT_EQ(out[50], 0.0f) << "twice as fast, so done in half the frames";

    mixer.Play(1, ramp, 1.0f, 0.5f, false, 0.0);
    out = Mix(4);
    EXPECT_FLOAT_EQ(out[1], (ramp.samples[0] + ramp.samples[1]) / 2.0f);
    EXPECT_FLOAT_EQ(out[3], (ramp.samples[1] + ramp.samples[2]) / 2.0f);

    // A slower device plays the clip at its own pitch: one output frame per two clip samples.
    eng::VoiceMixer slow(kRate / 2);
    slow.SetMasterVolume(1.0f);
    std::vector<float> frames(kGlide);
    slow.Mix(frames.data(), kGlide, 1);
    slow.Play(1, ramp, 1.0f, 1.0f, false, 0.0);
    slow.Mix(frames.data(), 6, 1);
    EXPECT_FLOAT_EQ(frames[5], ramp.samples[10]);
}

TEST_F(VoiceMixerTest, LoopingWrapsIntoTheClipsStart) {
    mixer.Play(1, ramp, 1.0f, 1.0f, true, 0.0);
    const std::vector<float> out = Mix(250);
    EXPECT_FLOAT_EQ(out[100], ramp.samples[0]);
    EXPECT_FLOAT_EQ(out[249], ramp.samples[49]);
    EXPECT_EQ(mixer.voiceCount(), 1);
}

TEST_F(VoiceMixerTest, ANegativeDelayJoinsTheClipPartwayAndGlidesIn) {
    mixer.Play(1, ramp, 1.0f, 1.0f, false, -40.0 / kRate);
    std::vector<float> out = Mix(70);
    EXPECT_LT(out[0], 0.01f) << "glides in from silence rather than clicking in at " << ramp.samples[40];
    EXPECT_GT(out[59], 0.0f);
    EXPECT_EQ(out[60], 0.0f) << "joined 40 samples in, so over after 60";
    EXPECT_EQ(mixer.voiceCount(), 0);

    // Twice as fast, begun 130 frames ago: 260 samples in, 60 into its third pass.
    mixer.Play(2, ramp, 1.0f, 2.0f, true, -130.0 / kRate);
    out = Mix(kGlide + 10);
    EXPECT_FLOAT_EQ(out[kGlide + 5], ramp.samples[(60 + 2 * (kGlide + 5)) % 100]);

    mixer.Play(3, ramp, 1.0f, 1.0f, false, -1.0);
    EXPECT_EQ(mixer.voiceCount(), 1) << "a one-shot that is already over takes no voice";
}

TEST_F(VoiceMixerTest, StopRestartAndVolumeGlideWithoutClicks) {
    mixer.Play(1, flat, 0.8f, 1.0f, false, 0.0);
    Mix(10);
    mixer.SetVolume(1, 0.4f);
    std::vector<float> out = Mix(kGlide + 1);
    EXPECT_GT(out[0], 0.39f) << "a step in volume glides";
    EXPECT_FLOAT_EQ(out[kGlide], 0.2f);

    mixer.Play(1, flat, 0.4f, 1.0f, false, 0.0);  // restart: the old voice fades under the new one
    EXPECT_EQ(mixer.voiceCount(), 2);
    out = Mix(kGlide + 1);
    EXPECT_GT(out[0], 0.39f);
    EXPECT_FLOAT_EQ(out[kGlide], 0.2f);
    EXPECT_EQ(mixer.voiceCount(), 1);

    mixer.Stop(1);
    out = Mix(kGlide + 1);
    EXPECT_GT(out[0], 0.19f) << "fades rather than cutting";
    EXPECT_EQ(out[kGlide], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);

    mixer.Play(2, flat, 1.0f, 1.0f, false, 1.0);
    mixer.Stop(2);
    EXPECT_EQ(mixer.voiceCount(), 0) << "a voice still waiting for its delay just goes";
}

TEST_F(VoiceMixerTest, MasterVolumeAndChannelsShapeTheOutput) {
    mixer.SetMasterVolume(0.5f);
    mixer.Play(1, flat, 1.0f, 1.0f, false, 0.0);
    const std::vector<float> out = Mix(kGlide + 1, 2);
    EXPECT_FLOAT_EQ(out[2 * kGlide], 0.25f);
    EXPECT_EQ(out[2 * kGlide], out[2 * kGlide + 1]) << "the mono mix on both channels";
    EXPECT_EQ(mixer.masterVolume(), 0.5f);
}

TEST_F(VoiceMixerTest, LoudOverlapsAreLimitedBelowFullScale) {
    for (uint64_t id = 1; id <= 4; ++id) mixer.Play(id, flat, 1.0f, 1.0f, false, 0.0);
    const float sum = Mix(1)[0];  // four voices of 0.5
    EXPECT_LT(sum, 1.0f);
    EXPECT_GT(sum, 0.9f);
}

TEST_F(VoiceMixerTest, AFullMixerCutsTheOldestOneShotFirst) {
    mixer.Play(100, flat, 0.0f, 1.0f, true, 0.0);  // a looping bed, started first
    for (uint64_t id = 1; id < eng::VoiceMixer::kVoices; ++id) mixer.Play(id, flat, 0.0f, 1.0f, false, 0.0);
    EXPECT_EQ(mixer.voiceCount(), eng::VoiceMixer::kVoices);
    mixer.Play(999, flat, 0.0f, 1.0f, false, 0.0);
    EXPECT_EQ(mixer.voiceCount(), eng::VoiceMixer::kVoices);
    // The bed still answers to its source; the oldest one-shot (source 1) is gone.
    mixer.Stop(100);
    mixer.Stop(1);
    Mix(kGlide + 1);
    EXPECT_EQ(mixer.voiceCount(), eng::VoiceMixer::kVoices - 1);
}

}  // namespace

// A paused game: the mix fades out over a quarter of a second, then every voice
// waits where it stood, a delayed one too, and going on picks up from there.
TEST_F(VoiceMixerTest, HeldTheMixFadesOutAndWaitsWhereItStood) {
    mixer.Play(1, flat, 1.0f, 1.0f, true, 0.0);   // a steady loop at 0.5
    mixer.Play(2, flat, 1.0f, 1.0f, false, 1.0);  // joins it a second from now
    Mix(150);
    mixer.SetHeld(true);
    const std::vector<float> fading = Mix(kRate / 4);
    for (size_t i = 1; i < fading.size(); ++i)
        ASSERT_LE(std::fabs(fading[i] - fading[i - 1]), 0.001f) << "no click at " << i;
    EXPECT_NEAR(fading.back(), 0.0f, 1e-3f);
    const std::vector<float> held = Mix(2 * kRate);
    for (float v : held) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 2) << "both voices wait";
    mixer.SetHeld(false);
    const std::vector<float> on = Mix(kRate);
    EXPECT_NEAR(on[kRate / 4 + 1], 0.5f, 1e-3f) << "the loop sounds again";
    // The delayed clip had waited 11175 frames of its 44100 before the hold.
    EXPECT_NEAR(on[kRate / 2], 0.5f, 1e-3f) << "the delayed clip still waits out the rest of its second";
    EXPECT_GT(on[kRate - 1], 0.6f) << "and then plays over the loop";
}
