#pragma once
// How the game's window and renderer are made. bench/bare_window.cpp includes this
// too, so the start-up benchmark opens exactly the window the game opens.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace eng::sdl {

// Resizable, and at the display's full pixel density so art is rasterised for it.
inline constexpr Uint32 kWindowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;

// SDL falls back to its invisible "offscreen" or "dummy" video driver when there
// is no display; unless SDL_VIDEODRIVER asked for one of them, that means no display.
inline bool VideoHasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !invisible || (asked != nullptr && std::strstr(asked, driver) != nullptr);
}

// width, height: window size in window coordinates (points on HiDPI screens).
inline SDL_Window* CreateGameWindow(const char* title, int width, int height) {
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, kWindowFlags);
}

// Accelerated with vsync, else the software renderer. Both must draw into target
// textures: the game view is drawn into one and then placed in the window.
inline SDL_Renderer* CreateGameRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return renderer;
}

}  // namespace eng::sdl
