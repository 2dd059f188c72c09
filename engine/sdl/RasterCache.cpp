/*
 * Stores two kinds of entry in one folder: a line of text about a picture, and its raw pixels at
 * one raster size. Loads and stores alike turn away an empty folder or a name that PlainCacheName
 * refuses, then build the path through Entry, so a load finds only what was stored under the same
 * name, stamp and size. A failed load returns false and leaves the caller's output untouched; a
 * store reports nothing.
 */
#include "engine/sdl/RasterCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/core/DiskCache.h"

namespace eng::sdl {

namespace {

constexpr uint32_t kMagic = 0x3146524d;  // "MRF1"

// "-WxH.argb", built by appending (GCC 12 warns falsely on a literal plus std::to_string).
std::string SizeSuffix(int width, int height) {
    std::string suffix = "-";
    suffix += std::to_string(width);
    suffix += 'x';
    suffix += std::to_string(height);
    suffix += ".argb";
    return suffix;
}

}  // namespace

CachedPixels::~CachedPixels() { Release(); }

// The members start out null, so the assignment's Release has nothing to unmap and the swap leaves
// other empty.
CachedPixels::CachedPixels(CachedPixels&& other) noexcept { *this = std::move(other); }

CachedPixels& CachedPixels::operator=(CachedPixels&& other) noexcept {
    if (this != &other) {
        // Emptying this object before the swaps hands other null members, so its destructor unmaps
        // nothing. Without the self check, a self-move would drop the mapping here.
        Release();
        std::swap(map_, other.map_);
        std::swap(bytes_, other.bytes_);
        std::swap(pixels_, other.pixels_);
    }
    return *this;
}

void CachedPixels::Release() {
    // Unmapping needs the start and full length of the mapping; pixels_ will not do, as it points
    // past the header.
    if (map_ != nullptr) ::munmap(map_, bytes_);
    map_ = nullptr;
    bytes_ = 0;
    pixels_ = nullptr;
}

RasterCache::RasterCache() : dir_(BuildCacheFolder(kArtCache)) {}

RasterCache::RasterCache(std::string dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // A folder that cannot be made leaves a cache that keeps nothing, since the loads and stores
    // test dir_ first.
    if (ec) dir_.clear();
}

bool RasterCache::Stamp(const std::string& svgPath, uint64_t& stamp) { return FileStamp(svgPath, stamp); }

std::string RasterCache::Entry(const std::string& name, uint64_t stamp, const std::string& suffix) const {
    // Sixteen hex digits for a 64-bit stamp, and the terminator. Name "reed", stamp 0x1f and
    // suffix "-64x32.argb" give "reed-000000000000001f-64x32.argb".
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stamp));
    return dir_ + "/" + name + "-" + hex + suffix;
}

// One line: the width and height in SVG px, then the flat colour in hex, "-"
// for a picture that is not flat, or "?" while that is not known.
bool RasterCache::LoadInfo(const std::string& name, uint64_t stamp, PictureInfo& info) const {
    if (dir_.empty() || !PlainCacheName(name)) return false;
    std::ifstream in(Entry(name, stamp, ".info"));
    float w = 0.0f, h = 0.0f;
    std::string colour;
    if (!(in >> w >> h >> colour) || !(w > 0.0f) || !(h > 0.0f)) return false;
    // Filled apart from info, so a bad colour further down cannot leave info half changed.
    PictureInfo read;
    read.svgSize = {w, h};
    read.flatKnown = colour != "?";
    read.flat = read.flatKnown && colour != "-";
    if (read.flat) {
        char* end = nullptr;
        unsigned long value = std::strtoul(colour.c_str(), &end, 16);
        if (colour.size() != 8 || *end != '\0') return false;
        read.flatColour = uint32_t(value);
    }
    info = read;
    return true;
}

void RasterCache::StoreInfo(const std::string& name, uint64_t stamp, const PictureInfo& info) const {
    if (dir_.empty() || !PlainCacheName(name)) return;
    // Holds eight hex digits and the terminator; the "?" stands when neither flag is set.
    char colour[9] = "?";
    if (info.flat) {
        std::snprintf(colour, sizeof colour, "%08x", unsigned(info.flatColour));
    } else if (info.flatKnown) {
        colour[0] = '-';
    }
    std::string text = std::to_string(info.svgSize.x) + " " + std::to_string(info.svgSize.y) + " " + colour + "\n";
    WriteFileAtomically(Entry(name, stamp, ".info"), text.data(), text.size());
}

bool RasterCache::HoldsPixels() const {
    if (dir_.empty()) return false;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened or read on ends the loop,
    // and the answer is false.
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".argb") return true;
    return false;
}

bool RasterCache::LoadPixels(const std::string& name, uint64_t stamp, int width, int height,
                             CachedPixels& out) const {
    if (dir_.empty() || !PlainCacheName(name) || width < 1 || height < 1) return false;
    std::string path = Entry(name, stamp, SizeSuffix(width, height));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Three header words, then the pixels: 64 x 32 takes 4 * (3 + 2048) = 8204 bytes. Requiring
    // exactly this file size keeps reads of width * height pixels inside the mapping.
    const size_t bytes = sizeof(uint32_t) * (3 + size_t(width) * size_t(height));
    struct stat st {};
    void* map = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && size_t(st.st_size) == bytes)
        map = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // The mapping outlasts the closed descriptor. A failed fstat, a wrong size and a failed mmap
    // all arrive here as MAP_FAILED.
    if (map == MAP_FAILED) return false;
    const auto* header = static_cast<const uint32_t*>(map);
    if (header[0] != kMagic || header[1] != uint32_t(width) || header[2] != uint32_t(height)) {
        ::munmap(map, bytes);
        return false;
    }
    // Frees a raster that out may already hold; from here on out owns the new mapping.
    out.Release();
    out.map_ = map;
    out.bytes_ = bytes;
    out.pixels_ = header + 3;
    return true;
}

void RasterCache::StorePixels(const std::string& name, uint64_t stamp, int width, int height,
                              const uint32_t* pixels, int strideInPixels) const {
    if (dir_.empty() || !PlainCacheName(name) || width < 1 || height < 1) return;
    // Rows are packed, dropping the source's stride: at width 64 and stride 70, row 2 is read from
    // pixel 140 and written at word 3 + 128 = 131.
    std::vector<uint32_t> data(3 + size_t(width) * size_t(height));
    data[0] = kMagic;
    data[1] = uint32_t(width);
    data[2] = uint32_t(height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&data[3 + size_t(y) * size_t(width)], pixels + size_t(y) * size_t(strideInPixels),
                    size_t(width) * sizeof(uint32_t));
    WriteFileAtomically(Entry(name, stamp, SizeSuffix(width, height)), data.data(), data.size() * sizeof(uint32_t));
}

}  // namespace eng::sdl
