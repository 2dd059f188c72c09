#pragma once
// What one frame draws, in order: every enabled sprite, text label, trail and
// particle emitter on an object active in the hierarchy, sorted by (object
// layer, component order, object sequence, component sequence).
//
// The list is built by walking the hierarchy from the top, so an inactive
// object's subtree costs nothing; the walk composes each object's world matrix
// with its animators' poses on the way down.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Component;
class Object;
class World;
}  // namespace eng

namespace eng::sdl {

enum class DrawKind : uint8_t { Sprite, Text, Trail, Particles };

// An axis-aligned world rectangle that a drawable is clipped to.
struct ClipBox {
    Vec2 lo{};  // world units; the origin
    Vec2 hi{};  // world units; the origin
    bool operator==(const ClipBox&) const = default;
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;  // which component type `component` is
    int layer = 0;                     // the object's effective layer; 0
    int order = 0;                     // the component's order field; 0
    uint64_t objectSequence = 0;       // the object's creation sequence; 0
    uint64_t componentSequence = 0;    // the component's creation sequence; 0
    Component* component = nullptr;    // the drawable; valid for this frame only
    Affine matrix;                     // posed local-to-world matrix of the object; identity
    float alpha = 1.0f;                // opacity factor from animators on and above the object; 1
    bool clipped = false;              // drawn only inside `clip`; false
    ClipBox clip;                      // the bounds of the ClipRects on and above the object, intersected
};

class DrawList {
public:
    void Build(const World& world);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    // parentSwimPhase: the phase of the parent's swim clip, or nullptr when it does not swim.
    // clip: the clip of the parent's subtree, or nullptr when it draws unclipped.
    void Visit(Object& object, const Affine& parent, int parentLayer, float parentAlpha, const double* parentSwimPhase,
               const ClipBox* clip);

    std::vector<DrawItem> items_;  // kept between frames so steady play does not allocate
};

}  // namespace eng::sdl
