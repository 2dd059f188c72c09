#pragma once
// The parsed form of a sound recipe and the synthesizer that renders it. The
// recipe format is described in docs/sounds.md. Sound.h is the public face;
// this header is shared by Sound.cpp, SoundRecipe.cpp and SoundSynth.cpp.
#include <cstddef>
#include <string>
#include <vector>

namespace eng::sound {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One 'tone' or 'noise' line and the settings that follow it.
struct Layer {
    int line = 0;                   // recipe line of its 'tone' or 'noise'; 0 until parsed
    Wave wave = Wave::Sine;         // sine unless the line names another wave
    double fromHz = 440.0;          // tone frequency at the layer's start, Hz; 440
    double toHz = 440.0;            // tone frequency at its end (exponential sweep), Hz; = fromHz
    double at = 0.0;                // start, seconds from the clip's start; 0
    double hold = -1.0;             // seconds before the release starts ('for'); below 0: attack + decay
    double duration = 0.0;          // seconds in all, hold + release; set once the layer is read
    double attack = 0.005;          // seconds from silence to full level; 0.005
    double decay = 0.0;             // seconds from full level down to sustain; 0
    double sustain = 1.0;           // level held after the decay, 0..1; 1
    double release = 0.01;          // seconds of fade-out ending with the layer; 0.01
    double volume = 1.0;            // level, 0..1; 1
    double vibratoHz = 0.0;         // pitch wobble rate, Hz; 0 = none
    double vibratoSemitones = 0.0;  // pitch wobble depth, semitones; 0
    double tremoloHz = 0.0;         // level wobble rate, Hz; 0 = none
    double tremoloDepth = 0.0;      // level wobble depth, 0..1; 0
    double lowpassFrom = 0.0;       // low-pass cutoff at the start, Hz; 0 = no low-pass
    double lowpassTo = 0.0;         // low-pass cutoff at the end, Hz; = lowpassFrom
    double highpassFrom = 0.0;      // high-pass cutoff at the start, Hz; 0 = no high-pass
    double highpassTo = 0.0;        // high-pass cutoff at the end, Hz; = highpassFrom
    double scatterCount = 0.0;      // whole number of copies at random times; 0 = one copy at 'at'
    double scatterSemitones = 0.0;  // random detune of each copy, +- semitones; 0
};

struct Recipe {
    double length = 0.0;            // seconds; 0 = until the last layer ends
    bool loop = false;              // layers running past the end continue at the start
    std::vector<Layer> layers;      // in recipe order
};

struct RecipeError {
    int line = 0;                   // 1-based line the message is about
    std::string message;            // what is wrong, without file or line
};

// Reads a recipe; returns false and fills error on the first bad line.
bool ParseRecipe(const std::string& text, Recipe& recipe, RecipeError& error);

// How many samples the rendered recipe holds: its length, or until its last layer ends.
size_t RecipeSamples(const Recipe& recipe, int sampleRate);

// Renders a parsed recipe to mono samples, scaled down if it would clip.
std::vector<float> RenderRecipe(const Recipe& recipe, int sampleRate);

}  // namespace eng::sound
