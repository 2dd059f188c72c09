#include "engine/sdl/QuietAlsa.h"

#include <string>

#include "engine/sdl/LocalLibrary.h"

namespace eng::sdl {
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetErrorHandler = int (*)(AlsaErrorHandler handler);

void Discard(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() {
    // SDL opens ALSA by this soname too, so it gets this same library and handler.
    static const bool installed = [] {
        std::string error;
        void* alsa = OpenLocalLibrary("libasound.so.2", error);
        if (alsa == nullptr) return false;
        auto set = reinterpret_cast<SetErrorHandler>(FindFunction(alsa, "snd_lib_error_set_handler", error, ""));
        return set != nullptr && set(&Discard) == 0;
    }();
    (void)installed;
}

}  // namespace eng::sdl
