// Preloaded into a program under test (LD_PRELOAD): at the first SDL_RenderPresent
// it writes the monotonic clock, in nanoseconds, to the file MIREFEN_PRESENT_FILE
// names. That times start-up to the first presented frame of the game and of
// bare_window alike, without a line of timing code in either. When
// MIREFEN_PRESENTS_FILE names a file too, every present's time goes there, one a
// line, for the frame rate.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool noted = false;
    if (real != nullptr) real(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    static FILE* every = [] {
        const char* path = std::getenv("MIREFEN_PRESENTS_FILE");
        return path != nullptr ? std::fopen(path, "w") : nullptr;
    }();
    if (every != nullptr) std::fprintf(every, "%lld\n", ns);
    if (noted) return;
    noted = true;
    const char* path = std::getenv("MIREFEN_PRESENT_FILE");
    if (path == nullptr) return;
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", ns);
        std::fclose(f);
    }
}
