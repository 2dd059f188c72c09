#pragma once
// librsvg and cairo, loaded on first use with dlopen and kept out of the
// program's global symbol scope. A start whose art is all in the raster cache
// never loads them (they bring some two dozen libraries, whose loading, and
// every later library's symbol lookups through them, slowed the first frame),
// and the rest of the program cannot bind to them by accident.
#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace eng::sdl {

// Every function the SDL layer calls in the two libraries.
#define MIREFEN_VECTOR_FUNCTIONS(X)                                                                              \
    X(rsvg_handle_new_from_file)                                                                                 \
    X(rsvg_handle_get_intrinsic_size_in_pixels)                                                                  \
    X(rsvg_handle_get_intrinsic_dimensions)                                                                      \
    X(rsvg_handle_render_document)                                                                               \
    X(g_object_unref)                                                                                            \
    X(g_error_free)                                                                                              \
    X(cairo_image_surface_create)                                                                                \
    X(cairo_image_surface_create_for_data)                                                                       \
    X(cairo_image_surface_get_data)                                                                              \
    X(cairo_image_surface_get_stride)                                                                            \
    X(cairo_create)                                                                                              \
    X(cairo_destroy)                                                                                             \
    X(cairo_surface_flush)                                                                                       \
    X(cairo_surface_mark_dirty)                                                                                  \
    X(cairo_surface_destroy)                                                                                     \
    X(cairo_surface_write_to_png)                                                                                \
    X(cairo_status_to_string)

struct VectorLibrary {
#define MIREFEN_VECTOR_POINTER(name) decltype(&::name) name = nullptr;
    MIREFEN_VECTOR_FUNCTIONS(MIREFEN_VECTOR_POINTER)
#undef MIREFEN_VECTOR_POINTER

    // Loads the libraries once; nullptr, with the reason in error, when they or
    // one of the functions cannot be found.
    static const VectorLibrary* Get(std::string& error);
};

}  // namespace eng::sdl
