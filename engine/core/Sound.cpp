// Sound clips synthesized from recipe files (NAME.sound). The recipe format is
// described in docs/sounds.md; SoundRecipe.cpp reads it and SoundSynth.cpp
// renders it.
#include "engine/core/Sound.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/core/ClipCache.h"
#include "engine/core/FileText.h"
#include "engine/core/SoundRecipe.h"

namespace eng {
namespace {

struct Rendered {
    Clip clip;
    std::string error;  // empty when the recipe rendered
};

// The folder's *.sound files, sorted by name.
bool ListRecipes(const std::string& folder, std::vector<std::filesystem::path>& files, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code failure;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (it->path().extension() == ".sound" && it->is_regular_file()) files.push_back(it->path());
    if (failure) {
        error = folder + ": cannot read the sound folder (" + failure.message() + ")";
        return false;
    }
    std::sort(files.begin(), files.end());
    return true;
}

bool ReadRecipe(const std::filesystem::path& file, std::string& text, std::string& error) {
    if (ReadFileText(file.string(), text)) return true;
    error = file.filename().string() + ": cannot open the file";
    return false;
}

bool ParseNamed(const std::string& name, const std::string& text, sound::Recipe& recipe, std::string& error) {
    sound::RecipeError problem;
    if (sound::ParseRecipe(text, recipe, problem)) return true;
    error = name + ".sound:" + std::to_string(problem.line) + ": " + problem.message;
    return false;
}

constexpr int kSampleRate = 44100;

Rendered RenderFile(const std::filesystem::path& file, const ClipCache* cache) {
    Rendered out;
    std::string text;
    if (!ReadRecipe(file, text, out.error)) return out;
    const std::string name = file.stem().string();
    if (cache != nullptr && cache->Load(name, text, out.clip)) return out;
    // A clip rendered here is kept from its new cache entry, mapped, like one found
    // there: the rendered samples are let go at once, and only a clip that is
    // played is read back in.
    if (SynthesizeRecipe(name, text, out.clip, out.error) && cache != nullptr && cache->Store(name, text, out.clip))
        cache->Load(name, text, out.clip);
    return out;
}

}  // namespace

bool SynthesizeRecipe(const std::string& name, const std::string& text, Clip& out, std::string& error) {
    sound::Recipe recipe;
    if (!ParseNamed(name, text, recipe, error)) return false;
    out.name = name;
    out.sampleRate = kSampleRate;
    out.Own(sound::RenderRecipe(recipe, out.sampleRate));
    return true;
}

bool SoundBank::LoadDirectory(const std::string& folder, std::string& error, unsigned threads, const ClipCache* cache) {
    std::vector<std::filesystem::path> files;
    if (!ListRecipes(folder, files, error)) return false;

    // Recipes render on several cores: the long looping beds alone would take
    // most of the start-up budget on a phone-class processor.
    std::vector<Rendered> results(files.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) results[i] = RenderFile(files[i], cache);
    };
    const size_t cores = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    while (helpers.size() + 1 < std::min(cores, files.size())) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    for (Rendered& result : results) {
        if (!result.error.empty()) {
            error = result.error;
            return false;
        }
        Add(std::move(result.clip));
    }
    return true;
}

bool SoundBank::ReadDirectory(const std::string& folder, std::string& error) {
    std::vector<std::filesystem::path> files;
    if (!ListRecipes(folder, files, error)) return false;
    std::map<std::string, Unrendered> read;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.stem().string();
        Unrendered recipe;
        sound::Recipe parsed;
        if (!ReadRecipe(file, recipe.text, error) || !ParseNamed(name, recipe.text, parsed, error)) return false;
        recipe.length = double(sound::RecipeSamples(parsed, kSampleRate)) / kSampleRate;
        read[name] = std::move(recipe);
    }
    for (auto& [name, recipe] : read) {
        clips_.erase(name);
        unrendered_[name] = std::move(recipe);
    }
    return true;
}

bool SoundBank::RenderNext() {
    if (unrendered_.empty()) return false;
    Find(unrendered_.begin()->first);
    return true;
}

void SoundBank::Add(Clip clip) {
    const std::string name = clip.name;
    unrendered_.erase(name);
    clips_[name] = std::move(clip);
}

const Clip* SoundBank::Find(const std::string& name) const {
    if (const auto it = clips_.find(name); it != clips_.end()) return &it->second;
    const auto waiting = unrendered_.find(name);
    if (waiting == unrendered_.end()) return nullptr;
    Clip clip;
    std::string unused;  // the recipe was checked when it was read
    SynthesizeRecipe(name, waiting->second.text, clip, unused);
    // `name` may be the waiting entry's own key: it goes last.
    const Clip* made = &(clips_[name] = std::move(clip));
    unrendered_.erase(waiting);
    return made;
}

double SoundBank::Length(const std::string& name) const {
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second.Length();
    const auto waiting = unrendered_.find(name);
    return waiting != unrendered_.end() ? waiting->second.length : 0.0;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    for (const auto& [name, recipe] : unrendered_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
