#pragma once
// Reading a whole file into memory in one go. Streaming it through an iostream
// buffer costs a call per character, which in the browser build (where every
// call that may throw goes out through JavaScript) made reading the scene
// files and prefabs take a tenth of a second.
#include <string>

namespace eng {

// The file's bytes into `text`; false (text emptied) when it cannot be opened or read.
bool ReadFileText(const std::string& path, std::string& text);

}  // namespace eng
