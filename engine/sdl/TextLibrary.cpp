#include "engine/sdl/TextLibrary.h"

#include "engine/sdl/LocalLibrary.h"

namespace eng::sdl {
namespace {

LoadedLibrary<TextLibrary> Load() {
    LoadedLibrary<TextLibrary> out;
    void* ttf = OpenLocalLibrary("libSDL2_ttf-2.0.so.0", out.error);
    void* fc = OpenLocalLibrary("libfontconfig.so.1", out.error);
    if (ttf == nullptr || fc == nullptr) return out;
#define MIREFEN_TEXT_LOAD(handle, name) \
    out.library.name = reinterpret_cast<decltype(&::name)>( \
        FindFunction(handle, #name, out.error, "the text libraries lack "));
#define MIREFEN_TTF_LOAD(name) MIREFEN_TEXT_LOAD(ttf, name)
#define MIREFEN_FC_LOAD(name) MIREFEN_TEXT_LOAD(fc, name)
    MIREFEN_TEXT_FUNCTIONS(MIREFEN_TTF_LOAD)
    MIREFEN_FONTCONFIG_FUNCTIONS(MIREFEN_FC_LOAD)
#undef MIREFEN_FC_LOAD
#undef MIREFEN_TTF_LOAD
#undef MIREFEN_TEXT_LOAD
    return out;  // the handles stay open for the life of the program
}

}  // namespace

const TextLibrary* TextLibrary::Get(std::string& error) { return LoadOnce<TextLibrary, Load>(error); }

}  // namespace eng::sdl
