#pragma once
// Showing and hiding linked objects that may be empty.
#include "engine/core/Link.h"
#include "engine/core/Object.h"

namespace game {

// A linked object that is there and active in the hierarchy.
inline bool IsShown(const eng::ObjectLink& o) { return o && o->activeInHierarchy(); }

inline void Show(const eng::ObjectLink& o, bool on) {
    if (o) o->SetActive(on);
}

// Shows or hides the object that carries a linked component.
template <class C>
void ShowObjectOf(const eng::Link<C>& c, bool on) {
    if (c) c->object().SetActive(on);
}

}  // namespace game
