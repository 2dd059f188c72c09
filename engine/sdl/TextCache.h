#pragma once
// Text rendered by SDL_ttf in the game's font, kept as white textures that the
// renderer tints with the label's colour.
//
// Textures are cached by (text, pixel size, weight, alignment); the total
// texture memory is bounded and the least recently drawn go first. The fonts
// (FontSet) are opened once, given or at the first text, and resized per
// render, which SDL_ttf does cheaply.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/sdl/NameMap.h"
#include "engine/sdl/PictureTexture.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {
class Log;
}

namespace eng::sdl {

class FontSet;

enum class TextAlign : uint8_t { Left, Center, Right };

// "left", "center" or "right"; anything else centres.
TextAlign ParseAlign(std::string_view align);

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer, size_t budgetBytes = size_t(32) << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Image {
        SDL_Texture* texture = nullptr;  // white text, owned by the cache; nullptr: nothing to draw
        int width = 0;                   // pixels; 0
        int height = 0;                  // pixels; 0
        Vec2 extent{1.0f, 1.0f};         // the text's part of the texture (PictureTexture.h); all of it
    };
    // White text with an em of pixelSize pixels; lines break at '\n' and align
    // within the block. Empty when the text is empty or no font is installed (logged once).
    Image Get(std::string_view text, int pixelSize, bool bold, TextAlign align, Log& log, int wrapPixels = 0);

    // Uses fonts opened ahead, before the first text is drawn.
    void UseFonts(std::unique_ptr<FontSet> fonts);

    // Starts a frame for the recency order.
    void BeginFrame() { ++frame_; }
    // Drops every texture (the renderer lost them).
    void ReleaseTextures();

private:
    struct Entry {
        int pixelSize = 0;
        bool bold = false;
        TextAlign align = TextAlign::Center;
        int wrapPixels = 0;
        Image image;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(bool bold, int pixelSize, Log& log);
    Image Render(const std::string& text, int pixelSize, bool bold, TextAlign align, int wrapPixels, Log& log);
    void EvictTo(size_t budget);

    SDL_Renderer* renderer_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 1;
    std::unique_ptr<FontSet> fonts_;
    bool problemLogged_[2] = {false, false};  // regular, bold
    NameMap<std::vector<Entry>> entries_;
};

}  // namespace eng::sdl
