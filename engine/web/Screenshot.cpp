// The page writes no files for the player: a screenshot of the page is the
// browser's to take (the tests take theirs through its DevTools protocol).
#include "engine/sdl/Screenshot.h"

namespace eng::sdl {

bool WritePng(SDL_Renderer*, SDL_Texture*, int, int, const std::string&, std::string& error) {
    error = "the web build saves no screenshots";
    return false;
}

}  // namespace eng::sdl
