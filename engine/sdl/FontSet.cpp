/*
 * Loads SDL_ttf and opens the regular and bold fonts from bytes held in memory. The constructor
 * handles each weight on its own, so one can fail with a message in problems_ while the other
 * stays usable.
 */
#include "engine/sdl/FontSet.h"

#include <fstream>

#include "engine/sdl/FontFinder.h"
#include "engine/sdl/TextLibrary.h"

namespace eng::sdl {

namespace {

// The whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::vector<char>& bytes) {
    // Opening at the end makes tellg give the file's size; the seek then returns to the start for
    // reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    bytes.resize(size_t(in.tellg()));
    in.seekg(0);
    return bool(in.read(bytes.data(), std::streamsize(bytes.size())));
}

}  // namespace

FontSet::FontSet() {
    std::string missing;
    lib_ = TextLibrary::Get(missing);
    started_ = lib_ != nullptr && lib_->TTF_Init() == 0;
    for (int slot = 0; slot < 2; ++slot) {
        std::string file = FindFontFile(slot == 1);
        if (lib_ == nullptr) {
            problems_[slot] = missing;
        } else if (!started_) {
            problems_[slot] = std::string("the font renderer did not start: ") + TTF_GetError();
        } else if (file.empty()) {
            problems_[slot] = "neither Quicksand nor DejaVu Sans is installed";
        } else if (!ReadFile(file, files_[slot])) {
            problems_[slot] = "could not read " + file;
        } else if ((fonts_[slot] = lib_->TTF_OpenFontRW(
                        SDL_RWFromConstMem(files_[slot].data(), int(files_[slot].size())), 1, 32)) == nullptr) {
            problems_[slot] = "could not open " + file + ": " + TTF_GetError();
        } else {
            // Light hinting keeps the rounded letter shapes while sitting on the pixel grid.
            lib_->TTF_SetFontHinting(fonts_[slot], TTF_HINTING_LIGHT);
            SDL_FreeSurface(lib_->TTF_RenderUTF8_Blended(fonts_[slot], "Ag 0", SDL_Color{255, 255, 255, 255}));
        }
    }
}

FontSet::~FontSet() {
    // Fonts are closed before TTF_Quit, and files_ outlives both because members are destroyed
    // after this body. That order matters, since the fonts read from those bytes without a copy.
    for (TTF_Font* font : fonts_)
        if (font != nullptr) lib_->TTF_CloseFont(font);
    if (started_) lib_->TTF_Quit();
}

}  // namespace eng::sdl
