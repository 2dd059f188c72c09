/*
 * Reads in binary mode, so the bytes arrive unchanged, and a read error partway discards what was
 * already gathered.
 */
#include "engine/core/FileText.h"

#include <cstdio>

namespace eng {

bool ReadFileText(const std::string& path, std::string& text) {
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) text.clear();
    return ok;
}

}  // namespace eng
