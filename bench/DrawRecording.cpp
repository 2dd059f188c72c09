/*
 * Saves and loads a Recording as raw memory, and holds the helpers that hash a picture, wait for
 * the renderer and sum up times. Write and Read have to go through the same fields in the same
 * order: the magic number, the window size, the texture count, each texture's head and pixels,
 * then the calls, vertices, indices and frames. Each list has its 64-bit count in front of it.
 */
#include "bench/DrawRecording.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <type_traits>

namespace drawbench {

namespace {

constexpr uint32_t kMagic = 0x4D524443u;  // "CDRM": a draw recording of this build

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

template <class T>
bool Put(FILE* f, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::fwrite(&value, sizeof value, 1, f) == 1;
}

template <class T>
bool Get(FILE* f, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::fread(&value, sizeof value, 1, f) == 1;
}

template <class T>
bool PutList(FILE* f, const std::vector<T>& list) {
    uint64_t n = list.size();
    // An empty list is just its count; its data pointer may be null, so it is not handed to
    // fwrite.
    return Put(f, n) && (n == 0 || std::fwrite(list.data(), sizeof(T), n, f) == n);
}

template <class T>
bool GetList(FILE* f, std::vector<T>& list) {
    uint64_t n = 0;
    // The count comes from the file, so one above 2^32 elements is refused before any memory is
    // asked for.
    if (!Get(f, n) || n > (uint64_t(1) << 32)) return false;
    list.resize(n);
    return n == 0 || std::fread(list.data(), sizeof(T), n, f) == n;
}

// A texture's fields but its pixels.
struct TextureHead {
    // TextureImage holds a vector, so Put would not compile for it. Write fills this struct by
    // position, so a change of field order has to be made there too.
    Uint32 format;
    int access, width, height;
    SDL_BlendMode blend;
    SDL_ScaleMode scale;
    SDL_Color mod;
};

}  // namespace

bool Write(const Recording& r, const std::string& path, std::string& error) {
    File f(std::fopen(path.c_str(), "wb"), std::fclose);
    bool ok = f != nullptr && Put(f.get(), kMagic) && Put(f.get(), r.windowWidth) && Put(f.get(), r.windowHeight) &&
              Put(f.get(), uint64_t(r.textures.size()));
    for (const TextureImage& t : r.textures) {
        if (!ok) break;
        ok = Put(f.get(), TextureHead{t.format, t.access, t.width, t.height, t.blend, t.scale, t.mod}) &&
             PutList(f.get(), t.pixels);
    }
    ok = ok && PutList(f.get(), r.calls) && PutList(f.get(), r.vertices) && PutList(f.get(), r.indices) &&
         PutList(f.get(), r.frames);
    // Closing flushes what is still buffered, so a full disk may show only here. The release keeps
    // the pointer from closing the file a second time.
    if (f != nullptr && std::fclose(f.release()) != 0) ok = false;
    if (!ok) error = "could not write " + path;
    return ok;
}

bool Read(Recording& r, const std::string& path, std::string& error) {
    File f(std::fopen(path.c_str(), "rb"), std::fclose);
    uint32_t magic = 0;
    uint64_t textures = 0;
    bool ok = f != nullptr && Get(f.get(), magic) && magic == kMagic && Get(f.get(), r.windowWidth) &&
              Get(f.get(), r.windowHeight) && Get(f.get(), textures) && textures < 100000;
    // Replaces whatever the recording held; after a failed read it may be left partly filled.
    r.textures.assign(ok ? textures : 0, {});
    for (TextureImage& t : r.textures) {
        TextureHead head{};
        if (!(ok = Get(f.get(), head) && GetList(f.get(), t.pixels))) break;
        t.format = head.format;
        t.access = head.access;
        t.width = head.width;
        t.height = head.height;
        t.blend = head.blend;
        t.scale = head.scale;
        t.mod = head.mod;
        ok = t.pixels.empty() || t.pixels.size() == size_t(t.width) * size_t(t.height);
    }
    ok = ok && GetList(f.get(), r.calls) && GetList(f.get(), r.vertices) && GetList(f.get(), r.indices) &&
         GetList(f.get(), r.frames);
    if (!ok) error = path + " is not a draw recording of this build";
    return ok;
}

uint64_t PixelHash(SDL_Renderer* renderer, std::vector<uint32_t>& scratch) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return 0;
    scratch.resize(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, scratch.data(), w * 4) != 0) return 0;
    uint64_t hash = 0xCBF29CE484222325ull;
    // One step takes a whole 32-bit pixel, not a byte, so the value matches only hashes made the
    // same way. The multiplication wraps at 64 bits.
    for (uint32_t p : scratch) hash = (hash ^ p) * 0x100000001B3ull;
    return hash;
}

void Finish(SDL_Renderer* renderer) {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // With several threads busy this runs faster than the wall clock. 2 s and 500000000 ns give
    // 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Spread SpreadOf(std::vector<double> seconds) {
    if (seconds.empty()) return {};
    std::sort(seconds.begin(), seconds.end());
    size_t n = seconds.size();
    // Times 4, 1, 3, 2 sort to 1, 2, 3, 4 and give the median 2.5 and the slowest 4; for 1, 2, 9
    // the median is the middle one, 2.
    double median = n % 2 == 1 ? seconds[n / 2] : 0.5 * (seconds[n / 2 - 1] + seconds[n / 2]);
    return {median, seconds.back()};
}

}  // namespace drawbench
