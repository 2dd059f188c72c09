#include "engine/core/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Levels glide over 5 ms: quick enough to feel instant, slow enough that a
// volume step, a stop or a restart does not click.
constexpr double kGlideSeconds = 0.005;

float Glide(float now, float target, float most) {
    return now < target ? std::min(now + most, target) : std::max(now - most, target);
}

// Linear below the knee, then bends smoothly towards 1, so overlapping sounds
// that add up past full scale round off instead of clipping hard.
float SoftLimit(float x) {
    constexpr float knee = 0.75f;
    const float size = std::abs(x);
    if (size <= knee) return x;
    return std::copysign(knee + (1.0f - knee) * std::tanh((size - knee) / (1.0f - knee)), x);
}

}  // namespace

VoiceMixer::VoiceMixer(int outputRate)
    : rate_(std::max(1, outputRate)),
      glide_(float(1.0 / (kGlideSeconds * rate_))),
      holdStep_(float(1.0 / (0.25 * rate_))) {}

void VoiceMixer::Play(uint64_t sourceId, const Clip& clip, float volume, float pitch, bool loop, double delay) {
    Stop(sourceId);
    if (clip.samples.empty() || clip.sampleRate <= 0) return;
    const double rate = double(clip.sampleRate) * std::clamp(double(pitch), 1.0 / 16.0, 16.0);  // clip samples a second
    const auto count = int64_t(clip.samples.size());
    double position = delay < 0.0 ? -delay * rate : 0.0;
    if (position >= double(count)) {
        if (!loop) return;
        position = std::fmod(position, double(count));
    }
    Voice& voice = Claim();
    voice = Voice{};
    voice.state = State::Playing;
    voice.source = sourceId;
    voice.samples = clip.samples.data();
    voice.count = count;
    voice.position = position;
    voice.step = rate / rate_;
    voice.loop = loop;
    voice.wait = std::llround(std::max(0.0, delay) * rate_);
    // Starts at full level: clips begin from silence, and a glide would blunt their
    // attack. Joined partway through, the clip glides in so the cut does not click.
    voice.target = std::max(0.0f, volume);
    voice.gain = position > 0.0 ? 0.0f : voice.target;
    voice.serial = ++serial_;
}

void VoiceMixer::Stop(uint64_t sourceId) {
    if (Voice* voice = Find(sourceId)) Release(*voice);
}

void VoiceMixer::SetVolume(uint64_t sourceId, float volume) {
    if (Voice* voice = Find(sourceId)) voice->target = std::max(0.0f, volume);
}

void VoiceMixer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

int VoiceMixer::voiceCount() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state != State::Free; }));
}

VoiceMixer::Voice* VoiceMixer::Find(uint64_t sourceId) {
    for (Voice& voice : voices_)
        if (voice.state == State::Playing && voice.source == sourceId) return &voice;
    return nullptr;
}

// A free voice, else one fading out, else the oldest one-shot, else the oldest.
VoiceMixer::Voice& VoiceMixer::Claim() {
    Voice* best = &voices_[0];
    const auto rank = [](const Voice& v) { return v.state == State::Free ? 0 : v.state == State::Fading ? 1 : v.loop ? 3 : 2; };
    for (Voice& voice : voices_) {
        const int a = rank(voice), b = rank(*best);
        if (a < b || (a == b && voice.serial < best->serial)) best = &voice;
    }
    return *best;
}

// A voice that has not started yet goes silently; one that sounds fades out.
void VoiceMixer::Release(Voice& voice) {
    voice.state = voice.wait > 0 ? State::Free : State::Fading;
    voice.target = 0.0f;
}

void VoiceMixer::Mix(float* out, int frames, int channels) {
    channels = std::max(1, channels);
    if (held_ && holdGain_ <= 0.0f) {
        std::fill(out, out + frames * channels, 0.0f);
        return;
    }
    for (int f = 0; f < frames; ++f) out[f * channels] = 0.0f;
    for (Voice& voice : voices_)
        if (voice.state != State::Free) MixVoice(voice, out, frames, channels);
    for (int f = 0; f < frames; ++f) {
        masterGain_ = Glide(masterGain_, master_, glide_);
        holdGain_ = Glide(holdGain_, held_ ? 0.0f : 1.0f, holdStep_);
        const float sample = SoftLimit(out[f * channels] * masterGain_ * holdGain_);
        for (int c = 0; c < channels; ++c) out[f * channels + c] = sample;
    }
}

void VoiceMixer::MixVoice(Voice& voice, float* out, int frames, int channels) {
    int f = int(std::min<int64_t>(voice.wait, frames));
    voice.wait -= f;
    for (; f < frames; ++f) {
        voice.gain = Glide(voice.gain, voice.target, glide_);
        if (voice.state == State::Fading && voice.gain <= 0.0f) {
            voice.state = State::Free;
            return;
        }
        // Linear interpolation between neighbouring samples; a looping clip's
        // last sample leads back into its first.
        const int64_t i = int64_t(voice.position);
        const float frac = float(voice.position - double(i));
        const float a = voice.samples[i];
        const float b = i + 1 < voice.count ? voice.samples[i + 1] : voice.loop ? voice.samples[0] : 0.0f;
        out[f * channels] += (a + (b - a) * frac) * voice.gain;
        voice.position += voice.step;
        if (voice.position >= double(voice.count)) {
            if (!voice.loop) {
                voice.state = State::Free;
                return;
            }
            voice.position = std::fmod(voice.position, double(voice.count));
        }
    }
}

}  // namespace eng
