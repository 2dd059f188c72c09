#include "engine/sdl/DrawList.h"

#include <algorithm>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/TypeSlot.h"
#include "engine/core/World.h"
#include "engine/sdl/AnimatorPose.h"

namespace eng::sdl {

namespace {

bool Drawable(const Component& c) { return c.enabled && !c.removed(); }

// The component as a T when that is its registered type, else nullptr. A pointer
// compare: dynamic_cast walked the class hierarchy and compared type names for
// every component and kind, which was half the time of building the list.
template <class T>
T* As(Component& c) {
    return &c.type() == TypeSlot<T>::info ? static_cast<T*>(&c) : nullptr;
}

// The clip for an object's subtree: its ClipRect's world bounds cut by the
// parent's clip; the parent's clip (or none) when it has no ClipRect.
const ClipBox* ClipOf(const Object& o, const Affine& matrix, const ClipBox* parentClip, ClipBox& out) {
    const ClipRect* rect = nullptr;
    for (const auto& c : o.components())
        if (auto* r = As<ClipRect>(*c); r != nullptr && Drawable(*r)) rect = r;
    if (rect == nullptr) return parentClip;
    Vec2 h = rect->size * 0.5f;
    Vec2 lo{}, hi{};
    bool first = true;
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
        Vec2 p = matrix.Apply(rect->offset + corner);
        lo = first ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = first ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
        first = false;
    }
    if (parentClip != nullptr) {
        lo = {std::max(lo.x, parentClip->lo.x), std::max(lo.y, parentClip->lo.y)};
        hi = {std::min(hi.x, parentClip->hi.x), std::min(hi.y, parentClip->hi.y)};
    }
    out = {lo, hi};
    return &out;
}

}  // namespace

void DrawList::Build(const World& world) {
    items_.clear();
    for (const auto& object : world.objects())
        if (object->parent() == nullptr && object->activeSelf() && !object->removed())
            Visit(*object, Affine{}, 0, 1.0f, nullptr, nullptr);
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.objectSequence != b.objectSequence) return a.objectSequence < b.objectSequence;
        return a.componentSequence < b.componentSequence;
    });
}

void DrawList::Visit(Object& o, const Affine& parent, int parentLayer, float parentAlpha,
                     const double* parentSwimPhase, const ClipBox* parentClip) {
    Pose pose;
    double swimPhase = 0.0;
    bool swims = false;
    for (const auto& c : o.components()) {
        const auto* anim = As<Animator>(*c);
        if (anim == nullptr || !Drawable(*anim)) continue;
        // Ripples play from when they are shown; other clips are spread out so pools do not move in step.
        double phase = anim->clip == "ripple" ? anim->phase : anim->phase + PhaseOffset(o.sequence());
        pose = Combine(pose, ClipPose(anim->clip, phase));
        if (anim->clip == "swim") {
            swimPhase = phase;
            swims = true;
        }
    }
    if (parentSwimPhase != nullptr && o.name == "Tail") pose.rotation += TailSway(*parentSwimPhase);

    Vec3 s = o.localScale();
    Affine matrix = parent * Affine::Trs(o.localPosition().xy() + pose.offset, o.localRotation() + pose.rotation,
                                         Vec2{s.x, s.y} * pose.scale);
    int layer = o.layerSet ? o.layer : parentLayer;
    float alpha = parentAlpha * pose.alpha;
    ClipBox clip;
    const ClipBox* clipping = ClipOf(o, matrix, parentClip, clip);

    for (const auto& c : o.components()) {
        if (!Drawable(*c)) continue;
        DrawItem item;
        if (auto* sprite = As<Sprite>(*c)) {
            item.kind = DrawKind::Sprite;
            item.order = sprite->order;
        } else if (auto* label = As<TextLabel>(*c)) {
            item.kind = DrawKind::Text;
            item.order = label->order;
        } else if (auto* trail = As<Trail>(*c)) {
            item.kind = DrawKind::Trail;
            item.order = trail->order;
        } else if (auto* particles = As<Particles>(*c)) {
            item.kind = DrawKind::Particles;
            item.order = particles->order;
        } else {
            continue;
        }
        item.layer = layer;
        item.objectSequence = o.sequence();
        item.componentSequence = c->sequence();
        item.component = c.get();
        item.matrix = matrix;
        item.alpha = alpha;
        if (clipping != nullptr) {
            item.clipped = true;
            item.clip = *clipping;
        }
        items_.push_back(item);
    }

    for (Object* child : o.children())
        if (child->activeSelf() && !child->removed()) Visit(*child, matrix, layer, alpha, swims ? &swimPhase : nullptr, clipping);
}

}  // namespace eng::sdl

