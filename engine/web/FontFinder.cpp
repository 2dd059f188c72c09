// The page carries its fonts: Quicksand (and DejaVu Sans as the fallback) from
// the Debian font packages, packed into the bundle's /fonts by the web build.
#include "engine/sdl/FontFinder.h"

#include <sys/stat.h>

namespace eng::sdl {

std::string FindFontFile(bool bold) {
    for (const char* file : bold ? std::initializer_list<const char*>{"/fonts/Quicksand-Bold.ttf", "/fonts/DejaVuSans-Bold.ttf"}
                                 : std::initializer_list<const char*>{"/fonts/Quicksand-Regular.ttf", "/fonts/DejaVuSans.ttf"}) {
        struct stat info;
        if (stat(file, &info) == 0) return file;
    }
    return {};
}

void ReleaseFonts() {}

}  // namespace eng::sdl
