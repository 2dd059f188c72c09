#include "engine/core/ClipCache.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/DiskCache.h"

namespace eng {
namespace {

constexpr uint32_t kMagic = 0x3143524d;  // "MRC1"

struct Header {
    uint32_t magic = kMagic;
    uint32_t sampleRate = 0;
    uint64_t samples = 0;
};

}  // namespace

ClipCache::ClipCache() {
    // The running program's size and time: a rebuilt synthesizer is another build.
    if (FileStamp("/proc/self/exe", build_)) dir_ = CacheFolder("sounds");
}

ClipCache::ClipCache(std::string dir, uint64_t build) : dir_(std::move(dir)), build_(build) {}

std::string ClipCache::Entry(const std::string& name, const std::string& recipe) const {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(recipe.data(), recipe.size(), build_)));
    return dir_ + "/" + name + "-" + hex + ".clip";
}

bool ClipCache::Load(const std::string& name, const std::string& recipe, Clip& out) const {
    if (dir_.empty() || !PlainCacheName(name)) return false;
    std::FILE* f = std::fopen(Entry(name, recipe).c_str(), "rb");
    if (f == nullptr) return false;
    Header header;
    std::vector<float> samples;
    bool ok = std::fread(&header, sizeof header, 1, f) == 1 && header.magic == kMagic && header.sampleRate > 0 &&
              header.samples > 0 && header.samples <= (uint64_t(1) << 28);
    if (ok) {
        samples.resize(size_t(header.samples));
        ok = std::fread(samples.data(), sizeof(float), samples.size(), f) == samples.size() && std::fgetc(f) == EOF;
    }
    std::fclose(f);
    if (!ok) return false;
    out.name = name;
    out.sampleRate = int(header.sampleRate);
    out.samples = std::move(samples);
    return true;
}

void ClipCache::Store(const std::string& name, const std::string& recipe, const Clip& clip) const {
    if (dir_.empty() || !PlainCacheName(name) || clip.samples.empty() || clip.sampleRate <= 0) return;
    Header header;
    header.sampleRate = uint32_t(clip.sampleRate);
    header.samples = clip.samples.size();
    std::vector<char> data(sizeof header + clip.samples.size() * sizeof(float));
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(data.data() + sizeof header, clip.samples.data(), clip.samples.size() * sizeof(float));
    WriteFileAtomically(Entry(name, recipe), data.data(), data.size());
}

}  // namespace eng
