// Renders a parsed sound recipe: band-limited oscillators and hashed noise,
// two-pole filters, envelopes, then a mix scaled down if it would clip.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/SoundRecipe.h"

namespace eng::sound {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Noise is warmed up through the filters this many samples before a layer
// starts, so filtered noise is steady from its first sample and a looping
// clip's filter state matches across the seam.
constexpr int64_t kPreRoll = 2048;

// Level, vibrato and filter cutoffs are updated every this many samples (0.36
// ms), far finer than any envelope or wobble a recipe can ask for: tan(),
// exp2() and the envelope per sample would cost more than the signal itself.
constexpr int64_t kControl = 16;

// The fractional part of x >= 0, in [0, 1). Not std::floor: without SSE4.1
// that is a library call, and this runs several times per sample.
double Frac(double x) { return x - double(int64_t(x)); }

// Sine from a table with linear interpolation: std::sin per sample was about a
// third of all rendering time, and the table's error (about 3e-7) is far below
// hearing.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i) values_[size_t(i)] = float(std::sin(kTwoPi * i / kSize));
    }
    // sin(2 pi turns), turns in [0, 1).
    double operator()(double turns) const {
        const double x = turns * kSize;
        const int i = int(x);
        return values_[size_t(i)] + (values_[size_t(i) + 1] - values_[size_t(i)]) * (x - i);
    }

private:
    static constexpr int kSize = 4096;
    std::array<float, kSize + 1> values_;
};

const SineTable kSine;

uint64_t Mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// White noise as a pure function of the sample position, so a looping clip can
// make its noise repeat exactly with the clip.
float NoiseAt(uint64_t seed, int64_t position) {
    return float(Mix64(seed ^ (uint64_t(position) * 0xD6E8FEB86659FD93ull)) >> 40) / float(1 << 23) - 1.0f;
}

// Deterministic dice for scatter times and seeds: a recipe renders the same every start.
class Dice {
public:
    double Uniform() { return double(Mix64(state_++) >> 11) * 0x1p-53; }  // [0, 1)
    uint64_t Seed() { return Mix64(state_++); }

private:
    uint64_t state_ = 1;
};

// Smooths the step of a saw or square at phase 0 over one sample (polyBLEP),
// which keeps their top partials from folding back as harsh aliasing.
double Blep(double phase, double dt) {
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine: return kSine(phase);
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(Frac(phase + 0.25) - 0.5);
    case Wave::Saw: return 2.0 * phase - 1.0 - Blep(phase, dt);
    case Wave::Square: return (phase < 0.5 ? 1.0 : -1.0) + Blep(phase, dt) - Blep(Frac(phase + 0.5), dt);
    case Wave::Noise: break;
    }
    return 0.0;
}

// Two-pole state-variable filter (trapezoidal), Butterworth damping. It stays
// stable while its cutoff moves, which a sweeping biquad does not promise.
class Filter {
public:
    Filter(bool high, double from, double to, int rate) : high_(high), from_(from), to_(to), rate_(rate) {}
    bool on() const { return from_ > 0.0; }

    // progress: 0 at the layer's start, 1 at its end.
    void Tune(double progress) {
        const double cutoff = std::min(from_ * std::pow(to_ / from_, progress), 0.49 * rate_);
        const double g = std::tan(kTwoPi * 0.5 * cutoff / rate_);
        a1_ = 1.0 / (1.0 + g * (g + kDamping));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    double Step(double x) {
        const double v3 = x - s2_;
        const double v1 = a1_ * s1_ + a2_ * v3;
        const double v2 = s2_ + a2_ * s1_ + a3_ * v3;
        s1_ = 2.0 * v1 - s1_;
        s2_ = 2.0 * v2 - s2_;
        return high_ ? x - kDamping * v1 - v2 : v2;
    }

private:
    static constexpr double kDamping = 1.4142135623730951;
    bool high_;
    double from_, to_;
    int rate_;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, s1_ = 0.0, s2_ = 0.0;
};

// Level before the release: attack, decay to sustain, hold.
double Held(const Layer& layer, double t) {
    if (t < layer.attack) return t / layer.attack;
    t -= layer.attack;
    if (t >= layer.decay) return layer.sustain;
    const double fall = 1.0 - t / layer.decay;
    return layer.sustain + (1.0 - layer.sustain) * fall * fall;
}

// The release starts when the hold ends, from whatever level it had then.
double Envelope(const Layer& layer, double t) {
    if (t < layer.hold || layer.release <= 0.0) return Held(layer, t);
    const double fall = std::max(0.0, 1.0 - (t - layer.hold) / layer.release);
    return Held(layer, layer.hold) * fall * fall;
}

// One placement of a layer: scattered layers have several.
struct Copy {
    double start = 0.0;   // seconds
    double detune = 1.0;  // frequency factor
    double gain = 1.0;    // level factor
};

// Envelope and tremolo at t seconds into the layer.
double Level(const Layer& layer, const Copy& copy, double t) {
    double level = Envelope(layer, t) * layer.volume * copy.gain;
    if (layer.tremoloHz > 0.0)
        level *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * kSine(Frac(layer.tremoloHz * t + 0.25)));
    return level;
}

std::vector<Copy> Copies(const Layer& layer, double length, bool loop, Dice& dice) {
    if (layer.scatterCount <= 0.0) return {Copy{layer.at}};
    const int count = int(layer.scatterCount);
    const double room = std::max(0.0, length - layer.at - (loop ? 0.0 : layer.duration));
    std::vector<Copy> copies;
    for (int k = 0; k < count; ++k) {
        // One copy in each equal slice of the room: random, yet never bunched up.
        const double start = layer.at + (k + dice.Uniform()) / count * room;
        const double detune = std::exp2((2.0 * dice.Uniform() - 1.0) * layer.scatterSemitones / 12.0);
        copies.push_back(Copy{start, detune, 0.6 + 0.4 * dice.Uniform()});
    }
    return copies;
}

class Renderer {
public:
    Renderer(const Recipe& recipe, int rate, std::vector<float>& mix) : recipe_(recipe), rate_(rate), mix_(mix) {}

    void Add(const Layer& layer, const Copy& copy, uint64_t seed) {
        const int64_t first = std::llround(copy.start * rate_);
        const int64_t count = std::max<int64_t>(1, std::llround(layer.duration * rate_));
        const int64_t pre = layer.wave == Wave::Noise ? kPreRoll : 0;
        signal_.resize(size_t(pre + count));
        if (layer.wave == Wave::Noise) {
            int64_t position = Wrap(first - pre);
            for (int64_t i = 0; i < pre + count; ++i) signal_[size_t(i)] = NoiseAt(seed, Next(position));
        } else {
            Tone(layer, copy, count);
        }
        FilterSignal(layer, pre, count);
        // The level is worked out every kControl samples and ramped in between.
        const int64_t size = int64_t(mix_.size());
        int64_t at = Wrap(first);
        double level = Level(layer, copy, 0.0);
        for (int64_t block = 0; block < count; block += kControl) {
            const int64_t end = std::min(count, block + kControl);
            const double next = Level(layer, copy, double(end) / rate_);
            const double slope = (next - level) / double(end - block);
            for (int64_t i = block; i < end; ++i, level += slope) {
                const int64_t to = Next(at);
                if (to >= 0 && to < size) mix_[size_t(to)] += float(signal_[size_t(pre + i)] * level);
            }
            level = next;
        }
    }

private:
    // Sample positions are wrapped into the clip when it loops.
    int64_t Wrap(int64_t position) const {
        if (!recipe_.loop) return position;
        const int64_t n = int64_t(mix_.size());
        return ((position % n) + n) % n;
    }

    // Returns position and steps it on, keeping it wrapped without a division per sample.
    int64_t Next(int64_t& position) const {
        const int64_t current = position++;
        if (recipe_.loop && position == int64_t(mix_.size())) position = 0;
        return current;
    }

    void Tone(const Layer& layer, const Copy& copy, int64_t count) {
        double frequency = layer.fromHz * copy.detune / rate_;  // turns per sample
        const double step = std::pow(layer.toHz / layer.fromHz, 1.0 / double(std::max<int64_t>(1, count - 1)));
        double phase = 0.0;   // turns
        double wobble = 1.0;  // vibrato's frequency factor
        for (int64_t i = 0; i < count; ++i) {
            if (layer.vibratoHz > 0.0 && i % kControl == 0)
                wobble = std::exp2(layer.vibratoSemitones / 12.0 * kSine(Frac(layer.vibratoHz * double(i) / rate_)));
            const double dt = std::min(frequency * wobble, 0.5);
            signal_[size_t(i)] = float(Oscillator(layer.wave, phase, dt));
            // Not Frac(): its conversions would lengthen the chain every sample waits on.
            phase += dt;
            if (phase >= 1.0) phase -= 1.0;
            frequency *= step;
        }
    }

    void FilterSignal(const Layer& layer, int64_t pre, int64_t count) {
        Filter low(false, layer.lowpassFrom, layer.lowpassTo, rate_);
        Filter high(true, layer.highpassFrom, layer.highpassTo, rate_);
        if (!low.on() && !high.on()) return;
        for (int64_t i = 0; i < pre + count; ++i) {
            if (i % kControl == 0) {
                const double progress = double(std::max<int64_t>(0, i - pre)) / double(count);
                if (low.on()) low.Tune(progress);
                if (high.on()) high.Tune(progress);
            }
            double x = signal_[size_t(i)];
            if (low.on()) x = low.Step(x);
            if (high.on()) x = high.Step(x);
            signal_[size_t(i)] = float(x);
        }
    }

    const Recipe& recipe_;
    int rate_;
    std::vector<float>& mix_;
    std::vector<float> signal_;  // one copy's source, reused
};

double RecipeSeconds(const Recipe& recipe) {
    double length = recipe.length;
    if (length <= 0.0)
        for (const Layer& layer : recipe.layers) length = std::max(length, layer.at + layer.duration);
    return length;
}

}  // namespace

size_t RecipeSamples(const Recipe& recipe, int sampleRate) {
    return size_t(std::max<int64_t>(1, std::llround(RecipeSeconds(recipe) * sampleRate)));
}

std::vector<float> RenderRecipe(const Recipe& recipe, int sampleRate) {
    const double length = RecipeSeconds(recipe);
    std::vector<float> mix(RecipeSamples(recipe, sampleRate), 0.0f);
    Renderer renderer(recipe, sampleRate, mix);
    Dice dice;
    for (const Layer& layer : recipe.layers) {
        const uint64_t seed = dice.Seed();
        for (const Copy& copy : Copies(layer, length, recipe.loop, dice)) renderer.Add(layer, copy, seed);
    }
    float peak = 0.0f;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    if (peak > 1.0f)
        for (float& x : mix) x = std::clamp(x / peak, -1.0f, 1.0f);
    return mix;
}

}  // namespace eng::sound
