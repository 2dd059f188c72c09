#pragma once
// Finds the game's font through fontconfig; there are no font files in the repository.
#include <string>

namespace eng::sdl {

// The file of Quicksand Bold (or Regular), else of DejaVu Sans in that weight;
// empty when neither family is installed.
std::string FindFontFile(bool bold);

}  // namespace eng::sdl
