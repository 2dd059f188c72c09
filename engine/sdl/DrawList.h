#pragma once
// What one frame draws, in order: every enabled sprite, text label, trail and
// particle emitter on an object active in the hierarchy, sorted by (object
// layer, component order, object sequence, component sequence).
//
// The world keeps the drawables of shown objects (DrawSet.h); the list sorts them
// and looks up what their names choose (animation clips, the child a clip sways,
// text alignment) only when that set or its layers changed, so a frame whose scene only
// moved touches nothing but what it draws. A drawable's order, a text's alignment,
// an animator's clip and an object's name are read then: set them before the
// object is first drawn, as scenes and prefabs do.
//
// Every frame each object that carries a drawable, or is above one, gets its posed
// world matrix once, parents first: its own transform with its animators' poses.
// An object whose pose does not turn it reuses the cosine and sine it keeps for
// its rotation.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sdl/TextCache.h"

namespace eng {
class Animator;
class ClipRect;
class Component;
class Press;
class Object;
class World;
struct AnimationClip;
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
    DrawKind kind = DrawKind::Sprite;      // which component type `component` is
    TextAlign align = TextAlign::Center;   // text: its alignment; centred
    Component* component = nullptr;       // the drawable; valid for this frame only
    Affine matrix;                         // posed local-to-world matrix of the object; identity
    float alpha = 1.0f;                    // opacity factor from animators on and above the object; 1
    bool clipped = false;                  // drawn only inside `clip`; false
    ClipBox clip;                          // the ClipRects on and above the object, intersected
    int slot = 0;                          // the drawable's place in the list, kept until the list is sorted again
};

class DrawList {
public:
    void Build(const World& world);
    const std::vector<DrawItem>& items() const { return items_; }
    // How often the list was sorted again: once per change of what is drawn.
    uint64_t sorts() const { return sorts_; }
    // The number of slots (DrawItem::slot is below it), and for each slot the
    // slot its drawable had before the last sort, or -1 for one that was not in
    // the list then: what a renderer keeps per slot follows its drawable.
    const std::vector<int>& slotsBefore() const { return slotsBefore_; }

private:
    // A drawn drawable, in draw order.
    struct Entry {
        int layer = 0;
        int order = 0;
        uint64_t objectSequence = 0;
        uint64_t componentSequence = 0;
        DrawKind kind = DrawKind::Sprite;
        TextAlign align = TextAlign::Center;
        Component* component = nullptr;
        int node = -1;  // into nodes_
    };
    // An object on the way from a top-level object down to a drawn one.
    struct Node {
        int depth = 0;            // 0 for a top-level object
        const Object* object = nullptr;
        int parent = -1;          // into nodes_, before this one; -1 at the top
        int firstAnimator = 0;    // into animators_
        int animators = 0;
        bool followsSway = false; // the child its parent's clip sways
        double phaseOffset = 0.0; // this object's PhaseOffset
        const ClipRect* clipRect = nullptr;  // the object's own clip, if it has one
        const Press* press = nullptr;        // the object's press look, if it has one
        // Worked out every frame:
        Affine matrix;
        float alpha = 1.0f;
        const AnimationClip* swayClip = nullptr;  // a clip of this object's that sways a child
        double swayPhase = 0.0;
        bool clipped = false;     // its subtree draws inside `clip`
        ClipBox clip;
    };
    struct PlayedClip {
        const Animator* animator = nullptr;
        const AnimationClip* clip = nullptr;  // nullptr: an unknown clip, which poses nothing
    };

    void Sort(const World& world);
    int NodeOf(const Object& o, int depth) const;
    // now: the world's time, for a press look.
    void PoseNode(Node& node, double now) const;
    void ClipNode(Node& node, const Node* parent) const;
    void CarrySlots();

    std::vector<Entry> entries_;
    std::vector<Node> nodes_;  // by (depth, object), so parents come first
    std::vector<PlayedClip> animators_;
    std::vector<DrawItem> items_;  // kept between frames so steady play does not allocate
    std::vector<int> slotsBefore_;
    std::vector<std::pair<const Component*, int>> bySlot_;  // the last sort's slots by drawable, for the next
    uint64_t sortedVersion_ = 0;   // the DrawSet version entries_ belongs to; no set has 0
    uint64_t sorts_ = 0;
};

}  // namespace eng::sdl
