// Reads the line-based sound recipe format (docs/sounds.md) into a Recipe.
#include "engine/core/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string_view>

namespace eng::sound {
namespace {

// Turns recipe text into a checked Recipe, or stops at the first fault with a line number and
// message. ParseRecipe feeds the text line by line to one Parser, which appends a layer for each
// tone or noise line and applies the settings that follow to the newest layer. Most settings are
// rows of a table that names the Layer members to fill. A layer is completed when the next one
// begins or when the text ends, so Finish must come after the last line.
struct Range {
    double lo = 0.0;
    double hi = 0.0;
};

// How a setting's values are read.
enum class Shape {
    One,    // one number
    Pair,   // two numbers
    Sweep,  // one or two numbers; a missing second repeats the first
    Count,  // a whole number, then optionally a second number
};

// A layer setting: a keyword followed by one or two numbers.
struct Setting {
    const char* name;
    Shape shape;
    Range first;
    Range second;
    double Layer::*a;
    double Layer::*b;  // the second value, if any
    // When true, Apply rejects the setting on a noise layer.
    bool toneOnly;
};

// Parser::Line searches this table after its own keywords. A One row may leave the second member
// null because Apply accepts just one value for it; any other shape needs both members.
const Setting kSettings[] = {
    {"at", Shape::One, {0, 30}, {}, &Layer::at, nullptr, false},
    {"for", Shape::One, {0.001, 30}, {}, &Layer::hold, nullptr, false},
    {"attack", Shape::One, {0, 10}, {}, &Layer::attack, nullptr, false},
    {"decay", Shape::One, {0, 10}, {}, &Layer::decay, nullptr, false},
    {"sustain", Shape::One, {0, 1}, {}, &Layer::sustain, nullptr, false},
    {"release", Shape::One, {0, 10}, {}, &Layer::release, nullptr, false},
    {"volume", Shape::One, {0, 1}, {}, &Layer::volume, nullptr, false},
    {"vibrato", Shape::Pair, {0, 50}, {0, 12}, &Layer::vibratoHz, &Layer::vibratoSemitones, true},
    {"tremolo", Shape::Pair, {0, 200}, {0, 1}, &Layer::tremoloHz, &Layer::tremoloDepth, false},
    {"lowpass", Shape::Sweep, {20, 20000}, {20, 20000}, &Layer::lowpassFrom, &Layer::lowpassTo, false},
    {"highpass", Shape::Sweep, {20, 20000}, {20, 20000}, &Layer::highpassFrom, &Layer::highpassTo, false},
    {"scatter", Shape::Count, {1, 200}, {0, 12}, &Layer::scatterCount, &Layer::scatterSemitones, false},
};

const Range kFrequency{20, 20000};
const Range kLength{0.001, 30};

// Formats numbers for messages with the stream's default six significant digits, so 0.001 prints
// as "0.001" and 20000 as "20000".
std::string Text(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// A plain decimal number: an optional minus, digits with at most one point, and
// an optional exponent. The form is checked before strtod reads it, so no plus
// sign, space, hexadecimal or infinity slips through.
bool ReadDecimal(const std::string& token, double& out) {
    const auto digit = [&](size_t i) { return i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); };
    size_t i = token.size() > 0 && token[0] == '-' ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < token.size(); ++i) {
        if (digit(i)) ++digits;
        else if (token[i] == '.' && !point) point = true;
        else break;
    }
    // At least one digit is required: "5." and ".5" pass, while "", "-" and "." fail.
    if (digits == 0) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    if (i != token.size()) return false;
    // An exponent too large for a double, as in "1e999", gives infinity here and still returns
    // true; Number rejects it with its finiteness test.
    out = std::strtod(token.c_str(), nullptr);
    return true;
}

std::string ValueCount(int lo, int hi) {
    if (lo == hi) return lo == 1 ? "1 value" : std::to_string(lo) + " values";
    return std::to_string(lo) + " or " + std::to_string(hi) + " values";
}

// The words of a line, split at white space. Not through a string stream: in
// the browser build that costs a call out through JavaScript per character.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && space(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !space(text[i])) ++i;
        // White space at the end of a line leaves an empty last word, which is dropped here.
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// Holds references to the caller's recipe and error, so both must outlive it. Line is called in
// file order until one returns false; the recipe is then only partly filled.
class Parser {
public:
    Parser(Recipe& recipe, RecipeError& error) : recipe_(recipe), error_(error) {}

    bool Line(int number, const std::string& text) {
        line_ = number;
        // Everything from '#' on is a comment. Without one, find returns npos and substr keeps the
        // whole line.
        std::vector<std::string> tokens = Words(std::string_view(text).substr(0, text.find('#')));
        if (tokens.empty()) return true;
        const std::string keyword = tokens[0];
        tokens.erase(tokens.begin());
        // The order of the tests matters: tokens[0] exists only once Count has passed.
        if (keyword == "length") return ClipOnce(keyword) && Count(keyword, tokens, 1, 1) &&
                                        Number(keyword, tokens[0], kLength, recipe_.length);
        if (keyword == "loop") {
            if (!ClipOnce(keyword) || !Count(keyword, tokens, 0, 0)) return false;
            recipe_.loop = true;
            return true;
        }
        if (keyword == "tone") return Tone(tokens);
        if (keyword == "noise") return Count(keyword, tokens, 0, 0) && Begin(Wave::Noise);
        for (const Setting& setting : kSettings)
            if (keyword == setting.name) return Apply(setting, tokens);
        return Fail("unknown keyword " + Quoted(keyword));
    }

    // Checks what can only be checked once the whole recipe is read.
    bool Finish(int lineCount) {
        // No further layer line follows to complete the last layer, so it is completed here.
        if (!FinishLayer()) return false;
        if (recipe_.layers.empty()) {
            line_ = lineCount > 0 ? lineCount : 1;
            return Fail("no 'tone' or 'noise' layer");
        }
        // An explicit length is at least 0.001, so zero or less means there is none to check
        // against. Looping clips may have layers that run past the length.
        if (recipe_.length <= 0.0 || recipe_.loop) return true;
        for (const Layer& layer : recipe_.layers) {
            const double end = layer.at + layer.duration;
            // The slack absorbs rounding: a layer at 0.1 lasting 0.2 ends at 0.30000000000000004,
            // which must still fit a length of 0.3.
            if (end > recipe_.length + 1e-9) {
                line_ = layer.line;
                return Fail("layer ends at " + Text(end) + " s, after the clip's length of " +
                            Text(recipe_.length) + " s");
            }
        }
        return true;
    }

private:
    bool Fail(const std::string& message) {
        error_.line = line_;
        error_.message = message;
        return false;
    }

    bool Count(const std::string& keyword, const std::vector<std::string>& values, int lo, int hi) {
        if (int(values.size()) >= lo && int(values.size()) <= hi) return true;
        if (hi == 0) return Fail(Quoted(keyword) + " takes no value");
        return Fail(Quoted(keyword) + " needs " + ValueCount(lo, hi));
    }

    // Both ends of the range are allowed, and out is written only on success.
    bool Number(const std::string& keyword, const std::string& token, Range range, double& out) {
        double value = 0.0;
        if (!ReadDecimal(token, value) || !std::isfinite(value))
            return Fail(Quoted(token) + " is not a number");
        if (value < range.lo || value > range.hi)
            return Fail(Quoted(keyword) + " " + token + " is outside " + Text(range.lo) + ".." + Text(range.hi));
        out = value;
        return true;
    }

    // Clip keywords are remembered for the whole recipe, whereas Begin clears the layer's set.
    bool ClipOnce(const std::string& keyword) {
        if (clipSeen_.insert(keyword).second) return true;
        return Fail(Quoted(keyword) + " is given twice");
    }

    bool Tone(const std::vector<std::string>& values) {
        if (values.size() < 2 || values.size() > 3) return Fail("'tone' needs a wave and 1 or 2 frequencies");
        static const std::pair<const char*, Wave> waves[] = {
            {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}};
        for (const auto& [name, wave] : waves) {
            if (values[0] != name) continue;
            if (!Begin(wave)) return false;
            Layer& layer = recipe_.layers.back();
            if (!Number("tone", values[1], kFrequency, layer.fromHz)) return false;
            // One frequency gives a steady tone: "sine 440" runs from 440 to 440. With "sine 440
            // 880" the next line replaces the end with 880.
            layer.toHz = layer.fromHz;
            return values.size() < 3 || Number("tone", values[2], kFrequency, layer.toHz);
        }
        return Fail("unknown wave " + Quoted(values[0]) + " (sine, triangle, square, saw)");
    }

    bool Begin(Wave wave) {
        // Must run before the push, while back() is still the previous layer.
        if (!FinishLayer()) return false;
        Layer layer;
        layer.line = line_;
        layer.wave = wave;
        recipe_.layers.push_back(layer);
        layerSeen_.clear();
        return true;
    }

    bool Apply(const Setting& setting, const std::vector<std::string>& values) {
        if (recipe_.layers.empty()) return Fail(Quoted(setting.name) + " must follow a 'tone' or 'noise' line");
        Layer& layer = recipe_.layers.back();
        if (setting.toneOnly && layer.wave == Wave::Noise) return Fail(Quoted(setting.name) + " applies to tones only");
        if (!layerSeen_.insert(setting.name).second)
            return Fail(Quoted(setting.name) + " is given twice for this layer");
        const int most = setting.shape == Shape::One ? 1 : 2;
        if (!Count(setting.name, values, setting.shape == Shape::Pair ? 2 : 1, most)) return false;
        if (!Number(setting.name, values[0], setting.first, layer.*setting.a)) return false;
        // The range test alone would let "scatter 2.5" through.
        if (setting.shape == Shape::Count && layer.*setting.a != std::floor(layer.*setting.a))
            return Fail(Quoted(setting.name) + " count must be a whole number");
        if (values.size() > 1) return Number(setting.name, values[1], setting.second, layer.*setting.b);
        // "lowpass 800" thus stays at 800 throughout. A Count setting without its second number
        // keeps the Layer's default instead.
        if (setting.shape == Shape::Sweep) layer.*setting.b = layer.*setting.a;
        return true;
    }

    // Fills in the layer's defaults.
    bool FinishLayer() {
        if (recipe_.layers.empty()) return true;
        Layer& layer = recipe_.layers.back();
        // A negative hold means no 'for' was given. An attack of 0.01 and a decay of 0.2 then hold
        // for 0.21, and a release of 0.1 makes the duration 0.31.
        if (layer.hold < 0.0) layer.hold = layer.attack + layer.decay;
        layer.duration = layer.hold + layer.release;
        if (layer.duration > 0.0) return true;
        // The fault shows only at a later layer line or at the end, so the report goes back to the
        // line that opened this layer.
        line_ = layer.line;
        return Fail("layer has no length: give it 'for' or an envelope");
    }

    Recipe& recipe_;
    RecipeError& error_;
    int line_ = 0;
    std::set<std::string> clipSeen_;
    std::set<std::string> layerSeen_;
};

}  // namespace

bool ParseRecipe(const std::string& text, Recipe& recipe, RecipeError& error) {
    // Drops whatever an earlier parse left in the caller's recipe.
    recipe = Recipe{};
    Parser parser(recipe, error);
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a newline ends at the text's size. A final newline adds no extra
        // empty line to the count.
        size_t end = std::min(text.find('\n', start), text.size());
        if (!parser.Line(++number, text.substr(start, end - start))) return false;
        start = end + 1;
    }
    return parser.Finish(number);
}

}  // namespace eng::sound
