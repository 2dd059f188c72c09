#pragma once
// Sounds are synthesized at start-up from small recipe files in assets/sounds
// (NAME.sound). There is no recorded audio in the repository.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class ClipCache;

struct Clip {
    std::string name;
    int sampleRate = 44100;
    // Mono, -1..1, held by `storage`: samples rendered into memory (Own), or a
    // cache file mapped read-only (ClipCache), whose pages are read from disk only
    // when the clip is played. Copies of a clip share its samples.
    std::span<const float> samples;
    std::shared_ptr<const void> storage;

    // Makes `rendered` the clip's samples.
    void Own(std::vector<float> rendered) {
        auto held = std::make_shared<const std::vector<float>>(std::move(rendered));
        samples = *held;
        storage = std::move(held);
    }
    double Length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Parses one recipe and renders it. On a bad line, returns false and sets error to
// "NAME.sound:LINE: message".
bool SynthesizeRecipe(const std::string& name, const std::string& text, Clip& out, std::string& error);

class SoundBank {
public:
    // Loads and renders every *.sound in the folder, `threads` recipes at a time
    // (0: one per core), taking from and adding to `cache` when there is one.
    // Returns false with a message naming the file and line on the first bad recipe.
    bool LoadDirectory(const std::string& folder, std::string& error, unsigned threads = 0,
                       const ClipCache* cache = nullptr);
    // Reads and checks every *.sound in the folder as LoadDirectory does, but
    // renders none: each is rendered on its first Find, or by RenderNext. For a
    // page, which has no threads to render them on while it starts.
    bool ReadDirectory(const std::string& folder, std::string& error);
    // Renders one recipe that is read but not yet rendered; false when none is left.
    bool RenderNext();
    void Add(Clip clip);
    // The clip, rendered now if it was only read; nullptr when there is none.
    const Clip* Find(const std::string& name) const;
    // The clip's length in seconds, known without rendering it; 0 when there is none.
    double Length(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    struct Unrendered {
        std::string text;      // the recipe, checked
        double length = 0.0;   // seconds, as the rendered clip's Length()
    };
    // Rendering on first use is no change a caller sees: the same clip, a little later.
    mutable std::map<std::string, Clip> clips_;
    mutable std::map<std::string, Unrendered> unrendered_;
};

// Where played sounds go: the SDL mixer in the windowed game, nothing headless.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // A source started (or restarted) a clip; `delay` seconds from now. A negative
    // delay means the clip began that long ago: it is heard from that point on.
    virtual void Play(uint64_t sourceId, const Clip& clip, float volume, float pitch, bool loop, double delay) = 0;
    virtual void Stop(uint64_t sourceId) = 0;
    // Called once per frame for every source that is playing, so volume fades are heard.
    virtual void SetVolume(uint64_t sourceId, float volume) = 0;
};

}  // namespace eng
