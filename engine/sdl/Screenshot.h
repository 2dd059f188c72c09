#pragma once
// Writes what a render target holds to a PNG file, through cairo.
#include <string>

#include <SDL.h>

namespace eng::sdl {

// target: the texture to read, or nullptr for the renderer's default target.
// width, height: the pixels to read from its top-left corner.
bool WritePng(SDL_Renderer* renderer, SDL_Texture* target, int width, int height, const std::string& path,
              std::string& error);

}  // namespace eng::sdl
