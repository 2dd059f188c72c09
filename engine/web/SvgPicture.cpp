// The browser's own SVG renderer draws the art (web/art.js). Opening a picture
// reads its size from the file; the page decodes it into an image when a frame
// first wants it (app/web/ArtWait.cpp holds the frame until then). Drawing a
// decoded SVG image into a canvas at any size is immediate, and the browser
// renders the vector shapes at that size, as librsvg does on the desktop.
#include "engine/sdl/SvgPicture.h"

#include <emscripten.h>

namespace {

// The picture's index among the decoded ones and its intrinsic size; -1 when
// the page has no such picture.
EM_JS(int, mirefen_svg_open, (const char* path, float* width, float* height), {
    const found = Module.mirefenArt.open(UTF8ToString(path));
    if (!found) return -1;
    HEAPF32[width >> 2] = found.width;
    HEAPF32[height >> 2] = found.height;
    return found.index;
});

// Draws picture `index` into width x height premultiplied ARGB words at `out`.
EM_JS(int, mirefen_svg_render, (int index, int width, int height, uint32_t* out), {
    return Module.mirefenArt.render(index, width, height, HEAPU8, out) ? 1 : 0;
});

}  // namespace

namespace eng::sdl {

std::unique_ptr<SvgPicture> SvgPicture::Open(const std::string& path, std::string& error) {
    float width = 0.0f, height = 0.0f;
    int index = mirefen_svg_open(path.c_str(), &width, &height);
    if (index < 0) {
        error = path + " is not among the page's pictures";
        return nullptr;
    }
    if (!(width > 0.0f && height > 0.0f)) {
        error = path + " has no size";
        return nullptr;
    }
    std::unique_ptr<SvgPicture> picture(new SvgPicture());
    picture->handle_ = reinterpret_cast<void*>(intptr_t(index) + 1);
    picture->size_ = {width, height};
    return picture;
}

SvgPicture::~SvgPicture() = default;

bool SvgPicture::Render(int width, int height, uint32_t* pixels, std::string& error) const {
    if (mirefen_svg_render(int(reinterpret_cast<intptr_t>(handle_) - 1), width, height, pixels)) return true;
    error = "the browser could not draw the picture (it was not decoded)";
    return false;
}

}  // namespace eng::sdl
