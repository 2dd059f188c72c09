// Sound clips synthesized from recipe files (NAME.sound). The recipe format is
// described in docs/sounds.md; SoundRecipe.cpp reads it and SoundSynth.cpp
// renders it.
#include "engine/core/Sound.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/ClipCache.h"
#include "engine/core/SoundRecipe.h"

namespace eng {
namespace {

struct Rendered {
    Clip clip;
    std::string error;  // empty when the recipe rendered
};

Rendered RenderFile(const std::filesystem::path& file, const ClipCache* cache) {
    Rendered out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = file.filename().string() + ": cannot open the file";
        return out;
    }
    std::ostringstream read;
    read << in.rdbuf();
    const std::string name = file.stem().string(), text = read.str();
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
    sound::RecipeError problem;
    if (!sound::ParseRecipe(text, recipe, problem)) {
        error = name + ".sound:" + std::to_string(problem.line) + ": " + problem.message;
        return false;
    }
    out.name = name;
    out.sampleRate = 44100;
    out.Own(sound::RenderRecipe(recipe, out.sampleRate));
    return true;
}

bool SoundBank::LoadDirectory(const std::string& folder, std::string& error, unsigned threads, const ClipCache* cache) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code failure;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
        if (it->path().extension() == ".sound" && it->is_regular_file()) files.push_back(it->path());
    if (failure) {
        error = folder + ": cannot read the sound folder (" + failure.message() + ")";
        return false;
    }
    std::sort(files.begin(), files.end());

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

void SoundBank::Add(Clip clip) {
    const std::string name = clip.name;
    clips_[name] = std::move(clip);
}

const Clip* SoundBank::Find(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace eng
