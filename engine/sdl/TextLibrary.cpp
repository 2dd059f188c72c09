#include "engine/sdl/TextLibrary.h"

#include "engine/sdl/LocalLibrary.h"

namespace eng::sdl {
namespace {

LoadedLibrary<TextLibrary> Load() {
    LoadedLibrary<TextLibrary> out;
    void* ttf = OpenLocalLibrary("libSDL2_ttf-2.0.so.0", out.error);
    if (ttf == nullptr) return out;
#define MIREFEN_TTF_LOAD(name) \
    out.library.name = reinterpret_cast<decltype(&::name)>(FindFunction(ttf, #name, out.error, "SDL_ttf lacks "));
    MIREFEN_TEXT_FUNCTIONS(MIREFEN_TTF_LOAD)
#undef MIREFEN_TTF_LOAD
    return out;  // the handle stays open for the life of the program
}

}  // namespace

const TextLibrary* TextLibrary::Get(std::string& error) { return LoadOnce<TextLibrary, Load>(error); }

}  // namespace eng::sdl
