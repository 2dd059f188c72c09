#include "engine/sdl/TextLibrary.h"

#include <dlfcn.h>

namespace eng::sdl {
namespace {

struct Loaded {
    TextLibrary library;
    std::string error;  // empty when every function was found
};

void* Open(const char* file, std::string& error) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error.empty()) {
        const char* why = dlerror();
        error = std::string("cannot load ") + file + ": " + (why != nullptr ? why : "not found");
    }
    return handle;
}

Loaded Load() {
    Loaded out;
    void* ttf = Open("libSDL2_ttf-2.0.so.0", out.error);
    void* fc = Open("libfontconfig.so.1", out.error);
    if (ttf == nullptr || fc == nullptr) return out;
#define MIREFEN_TEXT_LOAD(handle, name)                                                          \
    out.library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                \
    if (out.library.name == nullptr && out.error.empty()) out.error = "the text libraries lack " #name;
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

const TextLibrary* TextLibrary::Get(std::string& error) {
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace eng::sdl
