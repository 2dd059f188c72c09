#pragma once
// SDL_ttf, loaded with dlopen by the thread that opens the fonts, and kept out
// of the program's global symbol scope. Linked, it and the dozen libraries it
// brings (FreeType, HarfBuzz, GLib, ...) were loaded before main and made the
// graphics driver's own loading, as the window opens, slower; loaded here, that
// happens on the font thread beside it. (The web build links it: engine/web/.)
#include <string>

#include <SDL_ttf.h>

namespace eng::sdl {

// Every function the SDL layer calls in SDL_ttf.
#define MIREFEN_TEXT_FUNCTIONS(X)  \
    X(TTF_Init)                    \
    X(TTF_Quit)                    \
    X(TTF_OpenFontRW)              \
    X(TTF_CloseFont)               \
    X(TTF_SetFontHinting)          \
    X(TTF_SetFontSize)             \
    X(TTF_SetFontWrappedAlign)     \
    X(TTF_RenderUTF8_Blended)      \
    X(TTF_RenderUTF8_Blended_Wrapped)

struct TextLibrary {
#define MIREFEN_TEXT_POINTER(name) decltype(&::name) name = nullptr;
    MIREFEN_TEXT_FUNCTIONS(MIREFEN_TEXT_POINTER)
#undef MIREFEN_TEXT_POINTER

    // Loads the library once; nullptr, with the reason in error, when it or
    // one of the functions cannot be found.
    static const TextLibrary* Get(std::string& error);
};

}  // namespace eng::sdl
