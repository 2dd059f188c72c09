#include "engine/core/DiskCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace eng {

std::string CacheFolder(const std::string& kind) {
    std::string dir;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (xdg != nullptr && xdg[0] == '/')
        dir = std::string(xdg) + "/mirefen/" + kind;
    else if (home != nullptr && home[0] != '\0')
        dir = std::string(home) + "/.cache/mirefen/" + kind;
    if (dir.empty()) return dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return ec ? std::string() : dir;
}

bool PlainCacheName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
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
    const uint64_t parts[] = {uint64_t(st.st_size), uint64_t(st.st_mtim.tv_sec), uint64_t(st.st_mtim.tv_nsec)};
    stamp = Fnv1a(parts, sizeof parts);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::initializer_list<std::span<const std::byte>> parts) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = true;
    for (std::span<const std::byte> part : parts) ok = ok && std::fwrite(part.data(), 1, part.size(), f) == part.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}

}  // namespace eng
