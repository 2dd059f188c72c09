/*
 * Tells whether the page has decoded the pictures that the world's active objects use, and lets it
 * decode a further slice. The decoding state lives in the page's Module.mirefenArt; this side only
 * gathers picture names and asks.
 */
#include "app/web/ArtWait.h"

#include <emscripten.h>

#include <set>
#include <string>

#include "app/program/Session.h"
#include "engine/core/Components.h"
#include "engine/core/World.h"

namespace {

EM_JS(int, mirefen_art_all_decoded, (), { return Module.mirefenArt.allDecoded() ? 1 : 0; });
EM_JS(int, mirefen_art_ready, (const char* paths), { return Module.mirefenArt.ready(UTF8ToString(paths)) ? 1 : 0; });
EM_JS(void, mirefen_art_decode_slice, (), { Module.mirefenArt.decodeSlice(); });

// The set keeps one entry for a picture that many objects share.
void Want(const std::string& picture, std::set<std::string>& names) {
    if (!picture.empty()) names.insert(picture);
}

}  // namespace

bool ArtReadyFor(const eng::World& world) {
    // Spares the walk over the world's objects once everything is decoded.
    if (mirefen_art_all_decoded()) return true;
    std::set<std::string> names;
    for (const auto& object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (component->removed()) continue;
            if (auto* sprite = dynamic_cast<const eng::Sprite*>(component.get())) Want(sprite->picture, names);
            else if (auto* particles = dynamic_cast<const eng::Particles*>(component.get()))
                Want(particles->picture, names);
        }
    }
    // The page gets one string with a path per line: a picture "frog" adds the assets folder,
    // "/art/frog.svg" and a newline.
    const std::string dir = AssetsDir() + "/art/";
    std::string paths;
    for (const std::string& name : names) paths += dir + name + ".svg\n";
    return mirefen_art_ready(paths.c_str()) != 0;
}

void DecodeMoreArt() { mirefen_art_decode_slice(); }
