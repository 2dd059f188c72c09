#pragma once
// Mixes playing clips into an output stream, one voice per sound source. It
// knows no audio device: the SDL mixer calls Mix() from its audio callback,
// and tests drive it directly. Not thread-safe: the owner serialises calls.
// Mix() never allocates.
#include <array>
#include <cstdint>

#include "engine/core/Sound.h"

namespace eng {

class VoiceMixer {
public:
    static constexpr int kVoices = 32;  // voices sounding at once; the oldest is cut beyond that

    explicit VoiceMixer(int outputRate = 44100);

    // Starts a clip for a source, replacing what that source played, which
    // fades out in a few milliseconds rather than clicking. The clip's samples
    // are read in place: the clip must outlive its voice (the sound bank does).
    // pitch is a playback rate, clamped to 1/16..16; delay is in seconds, and a
    // negative delay starts the clip that far in (a one-shot already over plays nothing).
    void Play(uint64_t sourceId, const Clip& clip, float volume, float pitch, bool loop, double delay);
    // Fades the source's voice out quickly.
    void Stop(uint64_t sourceId);
    // Glides the source's voice to the new volume within a few milliseconds.
    void SetVolume(uint64_t sourceId, float volume);
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // Held (a paused game), the whole mix fades out over a quarter of a second
    // and then every voice, delays included, waits where it is; released, it
    // fades back in from there.
    void SetHeld(bool held) { held_ = held; }

    // Writes `frames` frames of `channels` interleaved samples: the mono mix,
    // softly limited below 1, on every channel.
    void Mix(float* out, int frames, int channels);

    int voiceCount() const;  // voices playing, waiting for their delay or fading out

private:
    enum class State { Free, Playing, Fading };

    struct Voice {
        State state = State::Free;
        uint64_t source = 0;           // the source playing it; fading voices belong to none
        const float* samples = nullptr;
        int64_t count = 0;             // samples in the clip
        double position = 0.0;         // read position, clip samples
        double step = 1.0;             // clip samples per output frame
        bool loop = false;
        int64_t wait = 0;              // output frames left before it starts
        float gain = 0.0f;             // level now, gliding towards target
        float target = 0.0f;           // level asked for
        uint64_t serial = 0;           // start order, to cut the oldest when full
    };

    Voice* Find(uint64_t sourceId);
    Voice& Claim();
    void Release(Voice& voice);
    void MixVoice(Voice& voice, float* out, int frames, int channels);

    int rate_;
    float glide_;                      // largest level change per frame
    float master_ = 0.8f;              // master volume asked for
    float masterGain_ = 0.8f;          // master level now
    bool held_ = false;
    float holdGain_ = 1.0f;            // 1 playing, 0 held and silent
    float holdStep_;                   // its change per frame: a quarter-second fade
    uint64_t serial_ = 0;
    std::array<Voice, kVoices> voices_{};
};

}  // namespace eng
