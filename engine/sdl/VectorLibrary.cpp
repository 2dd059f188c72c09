#include "engine/sdl/VectorLibrary.h"

#include "engine/sdl/LocalLibrary.h"

namespace eng::sdl {
namespace {

LoadedLibrary<VectorLibrary> Load() {
    LoadedLibrary<VectorLibrary> out;
    // cairo and glib come with librsvg; dlsym on its handle searches them too.
    void* handle = OpenLocalLibrary("librsvg-2.so.2", out.error);
    if (handle == nullptr) return out;
#define MIREFEN_VECTOR_LOAD(name) \
    out.library.name = reinterpret_cast<decltype(&::name)>( \
        FindFunction(handle, #name, out.error, "librsvg or cairo lacks "));
    MIREFEN_VECTOR_FUNCTIONS(MIREFEN_VECTOR_LOAD)
#undef MIREFEN_VECTOR_LOAD
    return out;  // the handle stays open for the life of the program
}

}  // namespace

const VectorLibrary* VectorLibrary::Get(std::string& error) { return LoadOnce<VectorLibrary, Load>(error); }

}  // namespace eng::sdl
