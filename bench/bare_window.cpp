// The smallest SDL2 program that opens the game's window: the same size, flags
// and renderer, one cleared frame presented, then exit. The start-up benchmark
// times it next to the game, to tell the game's own start-up cost from SDL's.
#include <cstdio>

#include "../engine/sdl/WindowSetup.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || !eng::sdl::VideoHasDisplay()) {
        std::fprintf(stderr, "bare_window: no display is available\n");
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = eng::sdl::CreateGameWindow("Mirefen", 540, 960);
    SDL_Renderer* renderer = window != nullptr ? eng::sdl::CreateGameRenderer(window) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare_window: could not open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 15, 41, 46, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_PumpEvents();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
