#pragma once
// Rendered sound clips kept on disk, so a start after the first one renders no
// recipe: rendering them all is the largest piece of work of the start-up. An
// entry is keyed by the recipe's text and by the program file itself (its size
// and time), so an edited recipe or a rebuilt synthesizer simply misses. Lives
// in $XDG_CACHE_HOME/mirefen/sounds/BUILD (default ~/.cache/mirefen/sounds/BUILD,
// one folder per build of the program, see DiskCache.h). Optional:
// any failure to read or write it only means the clip is rendered.
//
// A clip loaded from an entry maps the file read-only rather than reading it:
// the game holds no copy of its sounds, and a clip's pages are read from disk
// when it is first played. Entries are only ever replaced by a rename, which
// leaves a mapped file whole; a tool that cut an entry short in place while the
// game runs would fault the game at the next play of that clip.
#include <cstdint>
#include <string>

#include "engine/core/Sound.h"

namespace eng {

class ClipCache {
public:
    ClipCache();  // the default folder, keyed to this program; keeps nothing where the program file cannot be read
    // build: tells one build of the synthesizer from another; dir empty: a cache that keeps nothing.
    ClipCache(std::string dir, uint64_t build);

    // `out` is left as it was when there is no whole entry.
    bool Load(const std::string& name, const std::string& recipe, Clip& out) const;
    // False when the entry could not be written.
    bool Store(const std::string& name, const std::string& recipe, const Clip& clip) const;

private:
    std::string Entry(const std::string& name, const std::string& recipe) const;
    std::string dir_;
    uint64_t build_ = 0;
};

}  // namespace eng
