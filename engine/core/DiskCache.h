#pragma once
// What the game's on-disk caches (rasterised art, rendered sounds) share: where
// they live, how their keys are hashed and how entries are written. A cache is
// always optional: a failure to read or write one only costs the work it saves.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace eng {

// $XDG_CACHE_HOME/mirefen/KIND, by default ~/.cache/mirefen/KIND, made if
// missing; empty (no cache) when neither variable is usable or it cannot be made.
std::string CacheFolder(const std::string& kind);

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
