/*
 * Turns a string and its style into a texture, drawn with SDL_ttf at the first request and handed
 * back from the cache after that. Get searches the entries under the text; on a miss Render makes
 * the image, EvictTo makes room and the new entry is added. Entries are stamped with the frame
 * counter when used, and eviction spares those stamped with the current frame. An image handed out
 * therefore stays valid until the next BeginFrame, unless ReleaseTextures drops it first.
 */
#include "engine/sdl/TextCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdl/FontSet.h"
#include "engine/sdl/TextLibrary.h"

namespace eng::sdl {

TextAlign ParseAlign(std::string_view align) {
    if (align == "left") return TextAlign::Left;
    if (align == "right") return TextAlign::Right;
    return TextAlign::Center;
}

TextCache::TextCache(SDL_Renderer* renderer, size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {}

TextCache::~TextCache() { ReleaseTextures(); }

void TextCache::UseFonts(std::unique_ptr<FontSet> fonts) { fonts_ = std::move(fonts); }

void TextCache::ReleaseTextures() {
    for (auto& [text, entries] : entries_)
        for (Entry& e : entries) SDL_DestroyTexture(e.image.texture);
    entries_.clear();
    bytes_ = 0;
}

TTF_Font* TextCache::Font(bool bold, int pixelSize, Log& log) {
    if (!fonts_) fonts_ = std::make_unique<FontSet>();
    TTF_Font* font = fonts_->font(bold);
    // One flag per weight, so a missing font that is asked for every frame writes a single line to
    // the log.
    if (font == nullptr && !problemLogged_[bold ? 1 : 0]) {
        problemLogged_[bold ? 1 : 0] = true;
        log.Write("text not drawn: " + fonts_->problem(bold));
    }
    // The same font object serves every size of its weight, so each render has to set its own
    // first.
    if (font != nullptr) fonts_->library()->TTF_SetFontSize(font, pixelSize);
    return font;
}

TextCache::Image TextCache::Get(std::string_view text, int pixelSize, bool bold, TextAlign align, Log& log,
                                int wrapPixels) {
    if (text.empty() || pixelSize < 1) return {};
    auto it = entries_.find(text);
    if (it != entries_.end()) {
        for (Entry& e : it->second)
            if (e.pixelSize == pixelSize && e.bold == bold && e.align == align && e.wrapPixels == wrapPixels) {
                e.lastUsed = frame_;
                return e.image;
            }
    }
    std::string key(text);
    Image image = Render(key, pixelSize, bold, align, wrapPixels, log);
    // A failed render is not stored, so the next call for this text tries again.
    if (image.texture == nullptr) return {};
    size_t bytes = size_t(image.width) * size_t(image.height) * 4u;
    // Makes room before adding: with a budget of 100 bytes and 30 needed, older entries go until
    // at most 70 remain. An image larger than the whole budget asks for 0 and is still kept.
    EvictTo(budget_ > bytes ? budget_ - bytes : 0);
    // Looked up afresh by key, because eviction may have erased the list that the iterator above
    // points to.
    entries_[key].push_back({pixelSize, bold, align, wrapPixels, image, bytes, frame_});
    bytes_ += bytes;
    return image;
}

TextCache::Image TextCache::Render(const std::string& text, int pixelSize, bool bold, TextAlign align, int wrapPixels,
                                   Log& log) {
    TTF_Font* font = Font(bold, pixelSize, log);
    if (font == nullptr) return {};
    const TextLibrary& ttf = *fonts_->library();  // a font was opened with it
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (text.find('\n') == std::string::npos && wrapPixels <= 0) {
        surface = ttf.TTF_RenderUTF8_Blended(font, text.c_str(), white);
    } else {
        ttf.TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        // A wrap length of 0 breaks lines only at '\n'.
        surface = ttf.TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, uint32_t(std::max(0, wrapPixels)));
    }
    if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
    }
    // Null here after a failed render or a failed conversion alike.
    if (surface == nullptr) return {};
    PictureTexture texture = MakePictureTexture(renderer_, surface->pixels, surface->w, surface->h, surface->pitch);
    Image image{texture.texture, surface->w, surface->h, texture.extent};
    SDL_FreeSurface(surface);
    if (image.texture == nullptr) return {};
    return image;
}

void TextCache::EvictTo(size_t budget) {
    while (bytes_ > budget) {
        // Least recently drawn first; what this frame drew stays even over budget.
        auto owner = entries_.end();
        size_t index = 0;
        // Starting at the current frame with a strict comparison leaves owner unset when every
        // entry was used in this frame, which ends the loop.
        uint64_t oldest = frame_;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            for (size_t i = 0; i < it->second.size(); ++i)
                if (it->second[i].lastUsed < oldest) {
                    oldest = it->second[i].lastUsed;
                    owner = it;
                    index = i;
                }
        if (owner == entries_.end()) return;
        Entry& e = owner->second[index];
        SDL_DestroyTexture(e.image.texture);
        bytes_ -= e.bytes;
        owner->second.erase(owner->second.begin() + std::ptrdiff_t(index));
        // An emptied list goes too, so texts no longer shown do not pile up as keys.
        if (owner->second.empty()) entries_.erase(owner);
    }
}

}  // namespace eng::sdl
