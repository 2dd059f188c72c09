// Renders an SVG file into a square PNG with the desktop's art pipeline (librsvg
// and cairo, as the game draws its art). The web build makes the manifest's PNG
// icons with it, for phones that take no SVG icon.
//
// usage: svg_png PICTURE.svg SIZE OUT.png
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "engine/sdl/SvgPicture.h"
#include "engine/sdl/VectorLibrary.h"

namespace {

bool ParseSize(const std::string& text, int& size) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    size = std::stoi(text);
    return size > 0 && size <= 4096;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 4 || !ParseSize(argv[2], size)) {
        std::cerr << "usage: svg_png PICTURE.svg SIZE(1-4096) OUT.png\n";
        return 2;
    }
    std::string error;
    auto picture = eng::sdl::SvgPicture::Open(argv[1], error);
    if (!picture) {
        std::cerr << "svg_png: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::vector<uint32_t> pixels(size_t(size) * size_t(size), 0);
    if (!picture->Render(size, size, pixels.data(), error)) {
        std::cerr << "svg_png: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    const eng::sdl::VectorLibrary& lib = *eng::sdl::VectorLibrary::Get(error);  // Open loaded it
    cairo_surface_t* surface = lib.cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, size, size, size * 4);
    cairo_status_t status = lib.cairo_surface_write_to_png(surface, argv[3]);
    lib.cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << "svg_png: could not write " << argv[3] << ": " << lib.cairo_status_to_string(status) << "\n";
        return 1;
    }
    return 0;
}
