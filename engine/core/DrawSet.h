#pragma once
// The drawables (sprites, text labels, trails and particle emitters) whose object
// is active in the hierarchy: everything a frame may draw, in no particular order.
//
// The world keeps it up to date as objects are made, removed, shown, hidden and
// moved between parents, and each change walks only the subtree that changed, so
// a renderer never walks the whole scene. version() moves whenever the members or
// the layers they draw on may have changed: a renderer sorts them again only then.
// A member's own `enabled` flag is not part of membership; the renderer reads it
// every frame.
#include <cstdint>
#include <vector>

namespace eng {

class Component;
class Object;

class DrawSet {
public:
    DrawSet() { Touch(); }
    // A sprite, text label, trail or particle emitter.
    static bool Drawable(const Component& c);

    const std::vector<Component*>& members() const { return members_; }
    uint64_t version() const { return version_; }

    // A drawable added to an object, or removed with it.
    void Add(Component& c);
    void Remove(Component& c);
    // The object has just become active in the hierarchy: its active subtree's drawables join.
    void ShowBelow(const Object& o);
    // The object has just stopped being active in the hierarchy: its subtree's drawables leave.
    void HideBelow(const Object& o);
    // Something that orders the members changed: a layer, a parent, an animator.
    void Touch();

private:
    std::vector<Component*> members_;
    // Taken from a count shared by every world's set, so two sets, or one set
    // before and after a change, never show the same version.
    uint64_t version_ = 0;
};

}  // namespace eng
