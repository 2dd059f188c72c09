#include "engine/sdl/Mixer.h"

#include <SDL.h>

#include <cstdio>

#include "engine/sdl/QuietAlsa.h"

namespace eng {
namespace {

constexpr int kRate = 44100;

void SayNoSound(const char* what) {
    std::fprintf(stderr, "mirefen: %s (%s); playing without sound\n", what, SDL_GetError());
}

}  // namespace

Mixer::Mixer() : voices_(kRate) {
    sdl::QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSound("no audio driver");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms a block: taps are heard at once
    want.callback = &Mixer::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Any rate and channel count the device prefers will do: the voices
    // resample, and the mono mix goes to every channel.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        SayNoSound("no audio device");
        return;
    }
    channels_ = have.channels;
    if (have.freq != kRate) voices_ = VoiceMixer(have.freq);  // the callback has not started yet
    SDL_PauseAudioDevice(device_, 0);
}

Mixer::~Mixer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::Play(uint64_t sourceId, const Clip& clip, float volume, float pitch, bool loop, double delay) {
    std::lock_guard lock(mutex_);
    voices_.Play(sourceId, clip, volume, pitch, loop, delay);
}

void Mixer::Stop(uint64_t sourceId) {
    std::lock_guard lock(mutex_);
    voices_.Stop(sourceId);
}

void Mixer::SetVolume(uint64_t sourceId, float volume) {
    std::lock_guard lock(mutex_);
    voices_.SetVolume(sourceId, volume);
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    voices_.SetMasterVolume(volume);
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    voices_.SetHeld(paused);
}

// Runs on SDL's audio thread. The lock is held only for one block's mix,
// which takes microseconds and allocates nothing.
void Mixer::Fill(void* mixer, unsigned char* stream, int bytes) {
    Mixer& self = *static_cast<Mixer*>(mixer);
    const int frames = bytes / int(sizeof(float)) / self.channels_;
    std::lock_guard lock(self.mutex_);
    self.voices_.Mix(reinterpret_cast<float*>(stream), frames, self.channels_);
}

}  // namespace eng
