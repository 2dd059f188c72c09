#pragma once
// Finds the game's font through fontconfig; there are no font files in the repository.
#include <string>

namespace eng::sdl {

// The file of Quicksand Bold (or Regular), else of DejaVu Sans in that weight;
// empty when neither family is installed.
std::string FindFontFile(bool bold);

// Releases what fontconfig keeps for the whole process, once nothing draws any
// more (after the display is closed), so that a leak check at exit shows only
// real leaks.
void ReleaseFonts();

}  // namespace eng::sdl
