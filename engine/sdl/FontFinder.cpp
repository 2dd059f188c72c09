/*
 * Looks up an installed font file by asking fontconfig, through function pointers loaded at run
 * time, for one family after another. Fontconfig() supplies the loaded pointers to both public
 * functions, which do nothing when it returns null. Match does one query and returns an empty
 * string for any failure, which sends FindFontFile on to the next family.
 */
#include "engine/sdl/FontFinder.h"

#include <strings.h>

#include <fontconfig/fontconfig.h>

#include "engine/sdl/LocalLibrary.h"

namespace eng::sdl {

namespace {

// fontconfig, loaded with dlopen beside SDL_ttf (see TextLibrary.h for why).
#define MIREFEN_FONTCONFIG_FUNCTIONS(X) \
    X(FcInit)                           \
    X(FcFini)                           \
    X(FcPatternCreate)                  \
    X(FcPatternAddString)               \
    X(FcPatternAddInteger)              \
    X(FcPatternGetString)               \
    X(FcPatternDestroy)                 \
    X(FcConfigSubstitute)               \
    X(FcDefaultSubstitute)              \
    X(FcFontMatch)

// The function list expands to one pointer each here and to one lookup each in Load, so a function
// added to the list is both declared and loaded.
struct FontconfigLibrary {
#define MIREFEN_FC_POINTER(name) decltype(&::name) name = nullptr;
    MIREFEN_FONTCONFIG_FUNCTIONS(MIREFEN_FC_POINTER)
#undef MIREFEN_FC_POINTER
};

LoadedLibrary<FontconfigLibrary> Load() {
    LoadedLibrary<FontconfigLibrary> out;
    void* fc = OpenLocalLibrary("libfontconfig.so.1", out.error);
    if (fc == nullptr) return out;
#define MIREFEN_FC_LOAD(name) \
    out.library.name = reinterpret_cast<decltype(&::name)>(FindFunction(fc, #name, out.error, "fontconfig lacks "));
    MIREFEN_FONTCONFIG_FUNCTIONS(MIREFEN_FC_LOAD)
#undef MIREFEN_FC_LOAD
    return out;  // the handle stays open for the life of the program
}

const FontconfigLibrary* Fontconfig() {
    std::string unused;
    return LoadOnce<FontconfigLibrary, Load>(unused);
}

// fontconfig always answers with some font; only a match of the family asked for counts.
std::string Match(const FontconfigLibrary& lib, const char* family, bool bold) {
    if (!lib.FcInit()) return {};
    FcPattern* pattern = lib.FcPatternCreate();
    lib.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    lib.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // These two calls fill in the configuration's rules and the defaults, which fontconfig expects
    // before a match is asked for.
    lib.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    lib.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = lib.FcFontMatch(nullptr, pattern, &result);
    lib.FcPatternDestroy(pattern);
    if (match == nullptr) return {};

    std::string file;
    FcChar8* value = nullptr;
    bool familyMatches = false;
    // A font can list several family names, so each is compared, ignoring case, until the index
    // runs out.
    for (int i = 0; lib.FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) familyMatches = true;
    // The value points into match, so it is copied into file before the pattern is destroyed.
    if (familyMatches && lib.FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    lib.FcPatternDestroy(match);
    return file;
}

}  // namespace

std::string FindFontFile(bool bold) {
    const FontconfigLibrary* lib = Fontconfig();
    if (lib == nullptr) return {};
    for (const char* family : {"Quicksand", "DejaVu Sans"}) {
        std::string file = Match(*lib, family, bold);
        if (!file.empty()) return file;
    }
    return {};
}

void ReleaseFonts() {
    if (const FontconfigLibrary* lib = Fontconfig()) lib->FcFini();
}

}  // namespace eng::sdl
