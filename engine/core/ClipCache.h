#pragma once
// Rendered sound clips kept on disk, so a start after the first one renders no
// recipe: rendering them all is the largest piece of work of the start-up. An
// entry is keyed by the recipe's text and by the program file itself (its size
// and time), so an edited recipe or a rebuilt synthesizer simply misses. Lives
// in $XDG_CACHE_HOME/mirefen/sounds (default ~/.cache/mirefen/sounds). Optional:
// any failure to read or write it only means the clip is rendered.
#include <cstdint>
#include <string>

#include "engine/core/Sound.h"

namespace eng {

class ClipCache {
public:
    ClipCache();  // the default folder, keyed to this program; keeps nothing where the program file cannot be read
    // build: tells one build of the synthesizer from another; dir empty: a cache that keeps nothing.
    ClipCache(std::string dir, uint64_t build);

    bool Load(const std::string& name, const std::string& recipe, Clip& out) const;
    void Store(const std::string& name, const std::string& recipe, const Clip& clip) const;

private:
    std::string Entry(const std::string& name, const std::string& recipe) const;
    std::string dir_;
    uint64_t build_ = 0;
};

}  // namespace eng
