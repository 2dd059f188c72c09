/*
 * Places the on-disk caches in a folder per kind and per build of the program, names and hashes
 * their entries, writes them whole, and clears out what other builds left. A build is known by the
 * stamp of its own executable, which becomes the folder name, so a rebuilt program starts with a
 * fresh folder. Failures come back as false or an empty string, and the caller then goes without a
 * cache.
 */
#include "engine/core/DiskCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace eng {

std::string CacheKindFolder(const std::string& kind) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CACHE_HOME is passed over in favour of HOME, so the cache never depends on
    // the working directory.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/mirefen/" + kind;
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.cache/mirefen/" + kind;
    return {};
}

bool ProgramBuild(uint64_t& build) { return FileStamp("/proc/self/exe", build); }

std::string BuildFolderName(uint64_t build) {
    // Sixteen digits and the closing zero. Padding keeps names equally long: build 255 gives
    // "00000000000000ff".
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(build));
    return hex;
}

std::string BuildCacheFolder(const std::string& kind) {
    uint64_t build = 0;
    std::string kindDir = CacheKindFolder(kind);
    if (kindDir.empty() || !ProgramBuild(build)) return {};
    std::string dir = kindDir + "/" + BuildFolderName(build);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? std::string() : dir;
}

size_t PruneOtherBuilds(const std::string& kindDir, const std::string& keep, std::chrono::seconds idle) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path kept = fs::path(kindDir) / keep;
    const auto now = fs::file_time_type::clock::now();
    // Stamped before the scan, so another build's pruning sees this folder as in use. An error
    // here is overwritten when the iterator is made, so a missing folder does not stop the
    // pruning.
    fs::last_write_time(kept, now, ec);
    size_t removed = 0;
    fs::directory_iterator it(kindDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename() == keep) continue;
        std::error_code entryError;
        // A link to a folder counts as a loose file: it goes at once, whatever its age, and
        // remove_all takes the link but not its target.
        const bool folder = it->is_directory(entryError) && !it->is_symlink(entryError);
        if (folder) {
            const auto used = fs::last_write_time(path, entryError);
            // With an idle time of 24 hours, a folder marked 23 hours ago stays and one marked 25
            // hours ago goes. A folder whose time cannot be read stays too.
            if (entryError || now - used < idle) continue;
        }
        if (fs::remove_all(path, entryError) != static_cast<std::uintmax_t>(-1) && !entryError) ++removed;
    }
    return removed;
}

void PruneOtherBuilds(const std::vector<std::string>& kinds) {
    uint64_t build = 0;
    if (!ProgramBuild(build)) return;
    for (const std::string& kind : kinds) {
        const std::string kindDir = CacheKindFolder(kind);
        if (!kindDir.empty()) PruneOtherBuilds(kindDir, BuildFolderName(build), kOtherBuildsKept);
    }
}

bool PlainCacheName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    // Dots and slashes fail here, so a name cannot lead out of its folder. The cast matters
    // because isalnum is undefined for negative char values.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

uint64_t Fnv1a(const void* data, size_t bytes, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
    return hash;
}

bool FileStamp(const std::string& path, uint64_t& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Three 64-bit values leave no padding between them, so every byte hashed is a defined one.
    const uint64_t parts[] = {uint64_t(st.st_size), uint64_t(st.st_mtim.tv_sec), uint64_t(st.st_mtim.tv_nsec)};
    stamp = Fnv1a(parts, sizeof parts);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::initializer_list<std::span<const std::byte>> parts) {
    // The temporary file sits beside the target because rename cannot cross file systems. The
    // process id keeps two running games from writing to the same one.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = true;
    for (std::span<const std::byte> part : parts) ok = ok && std::fwrite(part.data(), 1, part.size(), f) == part.size();
    // fclose comes first in the condition so that it runs even after a failed write. It also
    // flushes the buffer, so a full disk may show up only here.
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

}  // namespace eng
