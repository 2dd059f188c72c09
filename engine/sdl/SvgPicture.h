#pragma once
// One SVG file, parsed, that can be drawn at any pixel size. The desktop draws
// it with librsvg and cairo (SvgPicture.cpp); the web build with the browser's
// own SVG renderer (engine/web/SvgPicture.cpp).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng::sdl {

class SvgPicture {
public:
    // The parsed file; nullptr with the reason in `error` when it cannot be read or has no size.
    static std::unique_ptr<SvgPicture> Open(const std::string& path, std::string& error);
    ~SvgPicture();
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    // Its intrinsic size in SVG px.
    Vec2 size() const { return size_; }
    // Draws the whole picture scaled into width x height pixels: premultiplied
    // native-endian 0xAARRGGBB words, row after row with no padding (cairo's ARGB32).
    bool Render(int width, int height, uint32_t* pixels, std::string& error) const;

private:
    SvgPicture() = default;
    void* handle_ = nullptr;  // the platform's parsed picture
    Vec2 size_{};
};

}  // namespace eng::sdl
