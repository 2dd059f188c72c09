#pragma once
// Shared libraries the SDL layer loads itself with dlopen, into a scope of their
// own (RTLD_LOCAL), the first time they are needed, and keeps for the life of
// the program.
#include <string>

namespace eng::sdl {

// A library's table of functions, or why it could not be filled.
template <class Library>
struct LoadedLibrary {
    Library library;
    std::string error;  // empty when every function was found
};

// Opens `file`; on failure returns nullptr and, unless `error` already holds a
// reason, writes why into it.
void* OpenLocalLibrary(const char* file, std::string& error);

// The function `name` in an open library, or nullptr; the first one missing is
// written into `error` as `lacks` followed by its name.
void* FindFunction(void* handle, const char* name, std::string& error, const char* lacks);

// Runs Load once, on the first call; later calls give the same table, or
// nullptr with the same error.
template <class Library, LoadedLibrary<Library> (*Load)()>
const Library* LoadOnce(std::string& error) {
    static const LoadedLibrary<Library> loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace eng::sdl
