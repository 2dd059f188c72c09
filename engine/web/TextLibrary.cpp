// The web build links SDL_ttf (and FreeType) into the program: there is no
// dynamic loading in the page, and nothing else is loading beside it.
#include "engine/sdl/TextLibrary.h"

namespace eng::sdl {

const TextLibrary* TextLibrary::Get(std::string&) {
    static const TextLibrary linked = [] {
        TextLibrary lib;
#define MIREFEN_TTF_LINK(name) lib.name = &::name;
        MIREFEN_TEXT_FUNCTIONS(MIREFEN_TTF_LINK)
#undef MIREFEN_TTF_LINK
        return lib;
    }();
    return &linked;
}

}  // namespace eng::sdl
