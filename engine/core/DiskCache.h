#pragma once
// What the game's on-disk caches (rasterised art, rendered sounds) share: where
// they live, how their keys are hashed and how entries are written. A cache is
// always optional: a failure to read or write one only costs the work it saves.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace eng {

// The kinds of cache: rasterised art (RasterCache) and rendered sounds (ClipCache).
inline constexpr const char* kArtCache = "art";
inline constexpr const char* kSoundCache = "sounds";

// $XDG_CACHE_HOME/mirefen/KIND, by default ~/.cache/mirefen/KIND; empty when
// neither variable is usable. Each build of the program keeps its entries in
// a folder of its own in there (BuildCacheFolder), so that the entries other
// builds left behind can be told apart and removed (PruneOtherBuilds).
std::string CacheKindFolder(const std::string& kind);

// The running program's build: its file's size and time (FileStamp). False
// when the program file cannot be read.
bool ProgramBuild(uint64_t& build);
// The folder name of a build: 16 hex digits.
std::string BuildFolderName(uint64_t build);

// CacheKindFolder(kind)/BuildFolderName(running program), made if missing;
// empty (no cache) when there is no kind folder, the program's build is
// unknown, or the folder cannot be made.
std::string BuildCacheFolder(const std::string& kind);

// How long a folder of another build is kept after its last start: a game of
// that build started again within this time finds its entries still there, so
// two builds used in turn (an update and a copy kept aside) do not keep
// wiping each other's caches.
inline constexpr std::chrono::hours kOtherBuildsKept{24};

// Marks `keep` in `kindDir` as used now (its time), then removes every other
// folder in there not used for `idle`, and every loose file (entries of the
// layout before build folders). Removing is safe while a game of another
// build runs: the entries it maps stay whole after they are unlinked, and an
// entry it fails to read or write only costs it the work again. Returns the
// number of entries removed; errors are skipped (a cache is optional).
size_t PruneOtherBuilds(const std::string& kindDir, const std::string& keep, std::chrono::seconds idle);
// The same for each kind's folder, keeping the running program's build.
void PruneOtherBuilds(const std::vector<std::string>& kinds);

// An entry name must be one plain file name: letters, digits, '_' and '-'.
bool PlainCacheName(const std::string& name);

inline constexpr uint64_t kFnvBasis = 1469598103934665603ULL;
// FNV-1a over the bytes, continuing from `hash`.
uint64_t Fnv1a(const void* data, size_t bytes, uint64_t hash = kFnvBasis);

// A file's size and modification time hashed into one key: an edited or
// rebuilt file stamps differently. False when the file cannot be read.
bool FileStamp(const std::string& path, uint64_t& stamp);

// Writes a new file and renames it over `path`, so a crash never leaves a
// half-written entry; false when it could not. The file is the parts in order.
bool WriteFileAtomically(const std::string& path, std::initializer_list<std::span<const std::byte>> parts);
inline bool WriteFileAtomically(const std::string& path, const void* data, size_t bytes) {
    return WriteFileAtomically(path, {{static_cast<const std::byte*>(data), bytes}});
}

}  // namespace eng
