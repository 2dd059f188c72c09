#include "engine/sdl/FontFinder.h"

#include <strings.h>

#include "engine/sdl/TextLibrary.h"

namespace eng::sdl {

namespace {

// fontconfig always answers with some font; only a match of the family asked for counts.
std::string Match(const TextLibrary& lib, const char* family, bool bold) {
    if (!lib.FcInit()) return {};
    FcPattern* pattern = lib.FcPatternCreate();
    lib.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    lib.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    lib.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    lib.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = lib.FcFontMatch(nullptr, pattern, &result);
    lib.FcPatternDestroy(pattern);
    if (match == nullptr) return {};

    std::string file;
    FcChar8* value = nullptr;
    bool familyMatches = false;
    for (int i = 0; lib.FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) familyMatches = true;
    if (familyMatches && lib.FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    lib.FcPatternDestroy(match);
    return file;
}

}  // namespace

std::string FindFontFile(bool bold) {
    std::string unused;
    const TextLibrary* lib = TextLibrary::Get(unused);
    if (lib == nullptr) return {};
    for (const char* family : {"Quicksand", "DejaVu Sans"}) {
        std::string file = Match(*lib, family, bold);
        if (!file.empty()) return file;
    }
    return {};
}

void ReleaseFonts() {
    std::string unused;
    if (const TextLibrary* lib = TextLibrary::Get(unused)) lib->FcFini();
}

}  // namespace eng::sdl
