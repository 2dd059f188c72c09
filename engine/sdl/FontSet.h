#pragma once
// The game's font in both weights, ready to render: SDL_ttf started, each
// weight found through fontconfig and opened, and each one's first line
// rendered, which sets up its shaping and hinting (most of the cost of the
// first text drawn). Each font file is read into memory in one go and the fonts
// are read from there: opened from the file, the font engine read it in about
// 550 small reads and 1,640 seeks. The app opens it on a helper thread while the window
// opens and hands it to the display; after that only the drawing thread uses it.
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

struct TextLibrary;

class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The weight's font, or nullptr when it could not be opened (see problem()).
    TTF_Font* font(bool bold) const { return fonts_[bold ? 1 : 0]; }
    // Why the weight has no font, for the log; empty when it has one.
    const std::string& problem(bool bold) const { return problems_[bold ? 1 : 0]; }
    // The loaded SDL_ttf, for rendering with these fonts; nullptr when it could not be loaded.
    const TextLibrary* library() const { return lib_; }

private:
    const TextLibrary* lib_ = nullptr;
    bool started_ = false;
    TTF_Font* fonts_[2] = {nullptr, nullptr};  // regular, bold
    std::vector<char> files_[2];               // their files' bytes, which the fonts read from
    std::string problems_[2];
};

}  // namespace eng::sdl
