// Preloaded into a program under test (LD_PRELOAD): at the first SDL_RenderPresent
// it writes the monotonic clock, in nanoseconds, to the file MIREFEN_PRESENT_FILE
// names. That times start-up to the first presented frame of the game and of
// bare_window alike, without a line of timing code in either.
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
    if (noted) return;
    noted = true;
    const char* path = std::getenv("MIREFEN_PRESENT_FILE");
    if (path == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        std::fclose(f);
    }
}
