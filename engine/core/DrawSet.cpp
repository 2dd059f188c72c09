/*
 * Keeps a flat list of the active drawables, in which each member stores its own index, so adding
 * and removing need no search. Each change to the list takes a new version number.
 */
#include "engine/core/DrawSet.h"

#include <atomic>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/TypeSlot.h"

namespace eng {

namespace {
std::atomic<uint64_t> versions{0};
}  // namespace

void DrawSet::Touch() { version_ = ++versions; }

bool DrawSet::Drawable(const Component& c) {
    const TypeInfo* type = &c.type();
    return type == TypeSlot<Sprite>::info || type == TypeSlot<TextLabel>::info || type == TypeSlot<Trail>::info ||
           type == TypeSlot<Particles>::info;
}

void DrawSet::Add(Component& c) {
    if (c.drawIndex_ >= 0 || c.removed() || !Drawable(c)) return;
    c.drawIndex_ = int(members_.size());
    members_.push_back(&c);
    Touch();
}

void DrawSet::Remove(Component& c) {
    if (c.drawIndex_ < 0) return;
    // The last member takes the leaving one's place.
    Component* last = members_.back();
    // From A, B, C, removing A leaves C, B. When the leaving member is itself the last, these
    // lines assign it to itself, so its index must be set to -1 after them.
    members_[size_t(c.drawIndex_)] = last;
    last->drawIndex_ = c.drawIndex_;
    members_.pop_back();
    c.drawIndex_ = -1;
    Touch();
}

// The caller must know that `o` itself is active: only the children are checked.
void DrawSet::ShowBelow(const Object& o) {
    for (const auto& c : o.components()) Add(*c);
    for (const Object* child : o.children())
        if (child->activeSelf() && !child->removed()) ShowBelow(*child);
}

void DrawSet::HideBelow(const Object& o) {
    for (const auto& c : o.components()) Remove(*c);
    // An inactive child's subtree has no members.
    for (const Object* child : o.children())
        if (child->activeSelf()) HideBelow(*child);
}

}  // namespace eng
