/*
 * Reads a render target's pixels back through SDL into a cairo image surface, which cairo then
 * encodes as a PNG. Failures return false with the reason in error.
 */
#include "engine/sdl/Screenshot.h"

#include "engine/sdl/VectorLibrary.h"

namespace eng::sdl {

bool WritePng(SDL_Renderer* renderer, SDL_Texture* target, int width, int height, const std::string& path,
              std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "no frame has been drawn";
        return false;
    }
    const VectorLibrary* lib = VectorLibrary::Get(error);
    if (lib == nullptr) return false;
    // cairo's RGB24 and SDL's ARGB8888 are the same native-endian 32-bit words,
    // so SDL reads straight into cairo's pixels.
    cairo_surface_t* surface = lib->cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo asks for a flush before its pixels are touched directly, and for mark_dirty after they
    // have been changed.
    lib->cairo_surface_flush(surface);
    unsigned char* pixels = lib->cairo_image_surface_get_data(surface);
    int stride = lib->cairo_image_surface_get_stride(surface);

    // The caller's target is put back before the read's result is checked, so a failed read
    // restores it too.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_Rect area{0, 0, width, height};
    // Cairo chooses the row stride, so it is passed on rather than taken as width * 4.
    int read = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels, stride);
    SDL_SetRenderTarget(renderer, previous);
    if (read != 0) {
        error = std::string("could not read the frame back: ") + SDL_GetError();
        lib->cairo_surface_destroy(surface);
        return false;
    }
    lib->cairo_surface_mark_dirty(surface);
    cairo_status_t status = lib->cairo_surface_write_to_png(surface, path.c_str());
    // Destroyed before the status is checked, so both outcomes free it.
    lib->cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "could not write " + path + ": " + lib->cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace eng::sdl
