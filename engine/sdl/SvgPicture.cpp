/*
 * Parses an SVG once through librsvg and rasterises it on demand into memory the caller owns. Open
 * loads the library, parses the file and settles the size before it hands out an object, so Render
 * can count on a parsed handle and a loaded library. The picture owns one reference to that handle
 * and gives it up when destroyed.
 */
#include "engine/sdl/SvgPicture.h"

#include "engine/sdl/VectorLibrary.h"

namespace eng::sdl {

namespace {

bool IntrinsicSize(const VectorLibrary& lib, RsvgHandle* handle, Vec2& size) {
    double w = 0.0, h = 0.0;
    // A size of zero falls through to the view box, as if the file had given none.
    if (lib.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0.0 && h > 0.0) {
        size = {float(w), float(h)};
        return true;
    }
    // Without width and height attributes the view box gives the size.
    gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
    RsvgLength lw, lh;
    RsvgRectangle box;
    lib.rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (!hasBox || box.width <= 0.0 || box.height <= 0.0) return false;
    size = {float(box.width), float(box.height)};
    return true;
}

}  // namespace

std::unique_ptr<SvgPicture> SvgPicture::Open(const std::string& path, std::string& error) {
    const VectorLibrary* lib = VectorLibrary::Get(error);
    if (lib == nullptr) return nullptr;
    GError* failure = nullptr;
    RsvgHandle* handle = lib->rsvg_handle_new_from_file(path.c_str(), &failure);
    if (handle == nullptr) {
        error = failure != nullptr ? failure->message : path;
        if (failure != nullptr) lib->g_error_free(failure);
        return nullptr;
    }
    // The picture takes the handle before the size check, so the early return below releases it
    // through the destructor.
    std::unique_ptr<SvgPicture> picture(new SvgPicture());
    picture->handle_ = handle;
    if (!IntrinsicSize(*lib, handle, picture->size_)) {
        error = path + " has no size";
        return nullptr;
    }
    return picture;
}

SvgPicture::~SvgPicture() {
    std::string unused;
    if (handle_ != nullptr) VectorLibrary::Get(unused)->g_object_unref(handle_);  // loaded: it parsed this
}

bool SvgPicture::Render(int width, int height, uint32_t* pixels, std::string& error) const {
    const VectorLibrary& lib = *VectorLibrary::Get(error);  // Open loaded it
    // The surface draws straight into pixels, which must hold width * height words; a width of 100
    // makes rows of 400 bytes.
    cairo_surface_t* surface = lib.cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, width * 4);
    cairo_t* cr = lib.cairo_create(surface);
    RsvgRectangle viewport{0.0, 0.0, double(width), double(height)};
    GError* failure = nullptr;
    bool ok = lib.rsvg_handle_render_document(static_cast<RsvgHandle*>(handle_), cr, &viewport, &failure);
    lib.cairo_destroy(cr);
    // Flushed so that all drawing has reached pixels before the caller reads them.
    lib.cairo_surface_flush(surface);
    lib.cairo_surface_destroy(surface);
    if (!ok) {
        error = failure != nullptr ? failure->message : "librsvg failed";
        if (failure != nullptr) lib.g_error_free(failure);
    }
    return ok;
}

}  // namespace eng::sdl
