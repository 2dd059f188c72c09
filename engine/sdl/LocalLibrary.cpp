/*
 * Wraps dlopen and dlsym around one error string that a run of calls can share: each tests it
 * before writing, so the first failure survives.
 */
#include "engine/sdl/LocalLibrary.h"

#include <dlfcn.h>

namespace eng::sdl {

void* OpenLocalLibrary(const char* file, std::string& error) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error.empty()) {
        // Reading dlerror clears it, so its answer is kept from a single call.
        const char* why = dlerror();
        error = std::string("cannot load ") + file + ": " + (why != nullptr ? why : "not found");
    }
    return handle;
}

void* FindFunction(void* handle, const char* name, std::string& error, const char* lacks) {
    void* function = dlsym(handle, name);
    if (function == nullptr && error.empty()) error = std::string(lacks) + name;
    return function;
}

}  // namespace eng::sdl
