#pragma once
// How the bots find what they look at: active objects only, as a player sees
// the screen.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace bot {

// The first active object in scene order carrying T; nullptr when there is none.
template <class T>
T* FindActive(const eng::World& world) {
    for (auto& o : world.objects())
        if (auto* t = o->Get<T>(); t != nullptr && o->activeInHierarchy()) return t;
    return nullptr;
}

// The first active object below `root` (itself included) that `want` accepts.
template <class Pred>
eng::Object* FindBelow(eng::Object* root, Pred want) {
    if (root == nullptr || !root->activeInHierarchy()) return nullptr;
    if (want(*root)) return root;
    for (eng::Object* c : root->children())
        if (eng::Object* f = FindBelow(c, want)) return f;
    return nullptr;
}

// ... carrying T.
template <class T>
eng::Object* FindBelow(eng::Object* root) {
    return FindBelow(root, [](const eng::Object& o) { return o.Get<T>() != nullptr; });
}

// ... with this tag.
inline eng::Object* FindTagBelow(eng::Object* root, const char* tag) {
    return FindBelow(root, [tag](const eng::Object& o) { return o.tag == tag; });
}

}  // namespace bot
