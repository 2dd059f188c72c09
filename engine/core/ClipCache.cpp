/*
 * Keeps a rendered clip as a 16-byte header followed by its raw float samples, and gives it back
 * by mapping that file. Load and Store get the path from the same Entry call, so a changed recipe
 * or build looks under another name instead of meeting an old entry. With an empty dir_ both
 * return false before touching the disk.
 */
#include "engine/core/ClipCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <span>
#include <utility>

#include "engine/core/DiskCache.h"

namespace eng {
namespace {

constexpr uint32_t kMagic = 0x3143524d;  // "MRC1"

constexpr uint64_t kMostSamples = uint64_t(1) << 28;  // 1 GiB of samples: anything more is not an entry of ours

// An entry is this header and then its samples; 16 bytes, so a mapped entry's
// samples are aligned for floats.
struct Header {
    uint32_t magic = kMagic;
    uint32_t sampleRate = 0;
    uint64_t samples = 0;
};
static_assert(sizeof(Header) % alignof(float) == 0);

}  // namespace

ClipCache::ClipCache() {
    // The running program's size and time: a rebuilt synthesizer is another build.
    if (ProgramBuild(build_)) dir_ = BuildCacheFolder(kSoundCache);
}

ClipCache::ClipCache(std::string dir, uint64_t build) : dir_(std::move(dir)), build_(build) {}

std::string ClipCache::Entry(const std::string& name, const std::string& recipe) const {
    // Sixteen hex digits for the 64-bit hash and the closing zero fill the 17 bytes exactly.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(recipe.data(), recipe.size(), build_)));
    return dir_ + "/" + name + "-" + hex + ".clip";
}

bool ClipCache::Load(const std::string& name, const std::string& recipe, Clip& out) const {
    if (dir_.empty() || !PlainCacheName(name)) return false;
    const int fd = ::open(Entry(name, recipe).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    Header header;
    // The order matters: the header's fields are read only after the whole header arrived, and the
    // cap on samples comes before the multiplication, which therefore stays within 2^30 and cannot
    // wrap round to a matching size. An entry of 3 samples must be exactly 16 + 12 = 28 bytes
    // long.
    bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, &header, sizeof header, 0) == ssize_t(sizeof header) &&
              header.magic == kMagic && header.sampleRate > 0 && header.samples > 0 &&
              header.samples <= kMostSamples && uint64_t(st.st_size) == sizeof header + header.samples * sizeof(float);
    void* mapped = ok ? ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);  // the mapping holds the file
    if (mapped == MAP_FAILED) return false;
    const size_t bytes = size_t(st.st_size);
    // Unmapping needs the start and length of the whole file, not of the samples behind the
    // header. out.samples is only a view, valid as long as some copy of this pointer lives.
    std::shared_ptr<const void> storage(mapped, [bytes](const void* p) { ::munmap(const_cast<void*>(p), bytes); });
    out.name = name;
    out.sampleRate = int(header.sampleRate);
    out.samples = {reinterpret_cast<const float*>(static_cast<const char*>(mapped) + sizeof header), size_t(header.samples)};
    out.storage = std::move(storage);
    return true;
}

bool ClipCache::Store(const std::string& name, const std::string& recipe, const Clip& clip) const {
    // Load would refuse an entry with no samples, a zero rate or too many samples, so none is
    // written.
    if (dir_.empty() || !PlainCacheName(name) || clip.samples.empty() || clip.sampleRate <= 0 ||
        clip.samples.size() > kMostSamples)
        return false;
    Header header;
    header.sampleRate = uint32_t(clip.sampleRate);
    header.samples = clip.samples.size();
    return WriteFileAtomically(Entry(name, recipe), {std::as_bytes(std::span(&header, 1)), std::as_bytes(clip.samples)});
}

}  // namespace eng
