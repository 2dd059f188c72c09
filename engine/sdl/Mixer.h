#pragma once
// The game's audio output: an SDL audio device whose callback mixes the
// playing clips. When no device can be opened (no sound card, a driver that
// fails) it says so once on stderr and stays silent; the game runs the same.
#include <cstdint>
#include <mutex>

#include "engine/core/Sound.h"
#include "engine/core/VoiceMixer.h"

namespace eng {

class Mixer : public AudioSink {
public:
    Mixer();  // opens the default output device, 44100 Hz float
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Clips are read in place while they play: the sound bank must outlive the mixer.
    void Play(uint64_t sourceId, const Clip& clip, float volume, float pitch, bool loop, double delay) override;
    void Stop(uint64_t sourceId) override;
    void SetVolume(uint64_t sourceId, float volume) override;

    void SetMasterVolume(float volume);  // 0..1; 0.8 until set
    // Fades the sound out while the game is paused (and back in after), holding
    // every voice where it is; delays wait too.
    void SetPaused(bool paused);

private:
    static void Fill(void* mixer, unsigned char* stream, int bytes);

    std::mutex mutex_;   // hands voices_ between the game thread and the audio callback
    VoiceMixer voices_;
    uint32_t device_ = 0;  // SDL audio device; 0 when there is none
    int channels_ = 1;
    bool subsystem_ = false;  // SDL's audio subsystem was started here
};

}  // namespace eng
