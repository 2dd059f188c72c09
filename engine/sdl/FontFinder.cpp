#include "engine/sdl/FontFinder.h"

#include <strings.h>

#include <fontconfig/fontconfig.h>

namespace eng::sdl {

namespace {

// fontconfig always answers with some font; only a match of the family asked for counts.
std::string Match(const char* family, bool bold) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return {};

    std::string file;
    FcChar8* value = nullptr;
    bool familyMatches = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) familyMatches = true;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    FcPatternDestroy(match);
    return file;
}

}  // namespace

std::string FindFontFile(bool bold) {
    for (const char* family : {"Quicksand", "DejaVu Sans"}) {
        std::string file = Match(family, bold);
        if (!file.empty()) return file;
    }
    return {};
}

void ReleaseFonts() { FcFini(); }

}  // namespace eng::sdl
