#include "engine/sdl/VectorLibrary.h"

#include <dlfcn.h>


namespace eng::sdl {
namespace {

struct Loaded {
    VectorLibrary library;
    std::string error;  // empty when every function was found
};

Loaded Load() {
    Loaded out;
    // cairo and glib come with librsvg; dlsym on its handle searches them too.
    void* handle = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        out.error = std::string("cannot load librsvg: ") + (why != nullptr ? why : "not found");
        return out;
    }
#define MIREFEN_VECTOR_LOAD(name)                                                                  \
    out.library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                  \
    if (out.library.name == nullptr && out.error.empty()) out.error = "librsvg or cairo lacks " #name;
    MIREFEN_VECTOR_FUNCTIONS(MIREFEN_VECTOR_LOAD)
#undef MIREFEN_VECTOR_LOAD
    return out;  // the handle stays open for the life of the program
}

}  // namespace

const VectorLibrary* VectorLibrary::Get(std::string& error) {
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace eng::sdl
