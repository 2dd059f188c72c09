/*
 * Turns the world's set of drawables into an ordered list of draw items, once per Build. A changed
 * set version first triggers Sort, which rebuilds entries_, nodes_ and animators_ together because
 * they refer to each other by index. Each node is then posed from its parent's finished result,
 * and the enabled entries copy their node's matrix, alpha and clip into items_. The (depth,
 * address) order of nodes_ serves both the parents-first pass and the binary search in NodeOf, so
 * it must not change between sorts.
 */
#include "engine/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/TypeSlot.h"
#include "engine/core/World.h"
#include "engine/sdl/AnimatorPose.h"

namespace eng::sdl {

namespace {

bool Drawable(const Component& c) { return c.enabled && !c.removed(); }

// The component as a T when that is its registered type, else nullptr. A pointer
// compare: dynamic_cast walks the class hierarchy and compares type names.
template <class T>
const T* As(const Component& c) {
    return &c.type() == TypeSlot<T>::info ? static_cast<const T*>(&c) : nullptr;
}

// A pressed button is drawn at its squash on the frame of the tap and springs
// back within 0.16 s.
float PressScale(const Press& press, double now) {
    // With a squash of 0.9 the scale is 0.9 at t = 0, about 0.93 at 0.08 s and 1 from 0.16 s on. A
    // negative pressedAt, or one later than now, also gives 1.
    constexpr double kSeconds = 0.16;
    double t = now - press.pressedAt;
    if (press.pressedAt < 0.0 || t < 0.0 || t >= kSeconds) return 1.0f;
    return 1.0f - (1.0f - press.squash) * float(std::cos(0.5 * double(kPi) * t / kSeconds));
}

int Depth(const Object& o) {
    int depth = 0;
    for (const Object* p = o.parent(); p != nullptr; p = p->parent()) ++depth;
    return depth;
}

// The address only breaks ties within a depth. It makes the order total, so repeated nodes of one
// object end up side by side.
bool NodeBefore(int depthA, const Object* a, int depthB, const Object* b) {
    return depthA != depthB ? depthA < depthB : a < b;
}

}  // namespace

void DrawList::Build(const World& world) {
    // Sorting has to come first: the loops below follow the object and component pointers kept
    // from the last sort.
    if (world.drawSet().version() != sortedVersion_) Sort(world);
    // The objects and components lie all over the heap: each is fetched a few
    // ahead of its turn.
    constexpr size_t kAhead = 6;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (i + kAhead < nodes_.size()) nodes_[i + kAhead].object->PrefetchTransform();
        PoseNode(nodes_[i], world.time());
    }
    items_.clear();
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
        if (slot + kAhead < entries_.size()) __builtin_prefetch(entries_[slot + kAhead].component);
        const Entry& e = entries_[slot];
        // A disabled drawable keeps its entry and only its item is left out. With slot 1 of three
        // disabled, the items carry slots 0 and 2, so a slot is not an index into items_.
        if (!e.component->enabled) continue;
        const Node& node = nodes_[size_t(e.node)];
        items_.push_back(
            DrawItem{e.kind, e.align, e.component, node.matrix, node.alpha, node.clipped, node.clip, int(slot)});
    }
}

void DrawList::Sort(const World& world) {
    sortedVersion_ = world.drawSet().version();
    ++sorts_;

    entries_.clear();
    nodes_.clear();
    for (Component* c : world.drawSet().members()) {
        Entry e;
        if (const auto* sprite = As<Sprite>(*c)) {
            e.kind = DrawKind::Sprite;
            e.order = sprite->order;
        } else if (const auto* label = As<TextLabel>(*c)) {
            e.kind = DrawKind::Text;
            e.order = label->order;
            e.align = ParseAlign(label->align);
        } else if (const auto* trail = As<Trail>(*c)) {
            e.kind = DrawKind::Trail;
            e.order = trail->order;
        } else if (const auto* particles = As<Particles>(*c)) {
            e.kind = DrawKind::Particles;
            e.order = particles->order;
        } else {
            // As compares the exact registered type, so any other component gets neither an entry
            // nor nodes.
            continue;
        }
        const Object& o = c->object();
        e.layer = o.EffectiveLayer();
        e.objectSequence = o.sequence();
        e.componentSequence = c->sequence();
        e.component = c;
        entries_.push_back(e);
        // The object and everything above it get a node.
        int depth = Depth(o);
        // An object at depth 2 adds nodes of depth 2, 1 and 0. Drawables that share an object or
        // an ancestor add it repeatedly; the duplicates are removed after the sort.
        for (const Object* p = &o; p != nullptr; p = p->parent()) {
            Node n;
            n.depth = depth--;
            n.object = p;
            nodes_.push_back(n);
        }
    }
    // The layer outranks the order: layer 0 with order 9 is drawn before layer 1 with order 0. The
    // two sequences settle what is left.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.objectSequence != b.objectSequence) return a.objectSequence < b.objectSequence;
        return a.componentSequence < b.componentSequence;
    });
    std::sort(nodes_.begin(), nodes_.end(),
              [](const Node& a, const Node& b) { return NodeBefore(a.depth, a.object, b.depth, b.object); });
    nodes_.erase(std::unique(nodes_.begin(), nodes_.end(),
                             [](const Node& a, const Node& b) { return a.object == b.object; }),
                 nodes_.end());

    animators_.clear();
    for (Node& n : nodes_) {
        const Object& o = *n.object;
        // The parent is found because the loop above added every ancestor, one depth less at each
        // step.
        n.parent = o.parent() != nullptr ? NodeOf(*o.parent(), n.depth - 1) : -1;
        n.phaseOffset = PhaseOffset(o.sequence());
        // A parent's node comes before its children's, animators and all.
        n.followsSway = false;
        if (n.parent >= 0) {
            const Node& p = nodes_[size_t(n.parent)];
            for (int i = p.firstAnimator; i < p.firstAnimator + p.animators; ++i)
                if (const AnimationClip* clip = animators_[size_t(i)].clip;
                    clip != nullptr && clip->childSway != nullptr && clip->swayingChild == o.name)
                    n.followsSway = true;
        }
        // An object's animators lie next to each other in animators_, so a start and a count
        // describe them. Disabled ones are kept too, as PoseNode tests that every frame.
        n.firstAnimator = int(animators_.size());
        n.clipRect = nullptr;
        n.press = nullptr;
        for (const auto& c : o.components()) {
            if (const auto* anim = As<Animator>(*c); anim != nullptr && !anim->removed())
                animators_.push_back(PlayedClip{anim, FindAnimationClip(anim->clip)});
            if (const auto* rect = As<ClipRect>(*c); rect != nullptr && !rect->removed()) n.clipRect = rect;
            if (const auto* press = As<Press>(*c); press != nullptr && !press->removed()) n.press = press;
        }
        n.animators = int(animators_.size()) - n.firstAnimator;
    }
    // Node indexes hold only once nodes_ is sorted and free of duplicates, so the entries are
    // linked last.
    for (Entry& e : entries_) e.node = NodeOf(e.component->object(), Depth(e.component->object()));
    CarrySlots();
}

// Each drawable's slot before this sort, found among the last sort's by address.
void DrawList::CarrySlots() {
    slotsBefore_.assign(entries_.size(), -1);
    for (size_t slot = 0; slot < entries_.size(); ++slot) {
        // The -1 sorts before any real slot of the same address, so the search lands on that
        // component's pair if there is one. If A and B had slots 0 and 1 and C now sorts ahead of
        // them, slotsBefore_ becomes -1, 0, 1.
        auto it = std::lower_bound(bySlot_.begin(), bySlot_.end(), std::pair<const Component*, int>{entries_[slot].component, -1});
        if (it != bySlot_.end() && it->first == entries_[slot].component) slotsBefore_[slot] = it->second;
    }
    // The old slots are dropped only after every lookup, then replaced and sorted by address for
    // the next search.
    bySlot_.clear();
    for (size_t slot = 0; slot < entries_.size(); ++slot) bySlot_.push_back({entries_[slot].component, int(slot)});
    std::sort(bySlot_.begin(), bySlot_.end());
}

// The object must be in nodes_: a missing one is not detected and yields the place where it would
// be inserted. The 0 is a dummy search value, since the comparison uses the captured depth and
// object.
int DrawList::NodeOf(const Object& o, int depth) const {
    auto it = std::lower_bound(nodes_.begin(), nodes_.end(), 0, [&](const Node& n, int) {
        return NodeBefore(n.depth, n.object, depth, &o);
    });
    return int(it - nodes_.begin());
}

void DrawList::PoseNode(Node& node, double now) const {
    const Object& o = *node.object;
    const Node* parent = node.parent >= 0 ? &nodes_[size_t(node.parent)] : nullptr;
    Pose pose;
    node.swayClip = nullptr;
    for (int i = node.firstAnimator; i < node.firstAnimator + node.animators; ++i) {
        const PlayedClip& played = animators_[size_t(i)];
        if (!Drawable(*played.animator) || played.clip == nullptr) continue;
        // A fromShown clip runs on the animator's phase alone; other clips are shifted by the
        // object's own offset.
        double phase = played.clip->fromShown ? played.animator->phase : played.animator->phase + node.phaseOffset;
        pose = Combine(pose, played.clip->pose(phase));
        if (played.clip->childSway != nullptr) {
            node.swayPhase = phase;
            node.swayClip = played.clip;
        }
    }
    // followsSway is fixed at the sort, but the parent's swayClip is set anew each frame and is
    // null while its swaying animator is disabled.
    if (node.followsSway && parent != nullptr && parent->swayClip != nullptr)
        pose.rotation += parent->swayClip->childSway(parent->swayPhase);
    if (node.press != nullptr && node.press->enabled) pose.scale *= PressScale(*node.press, now);

    Vec3 s = o.localScale();
    Vec2 scale = Vec2{s.x, s.y} * pose.scale;
    Vec2 position = o.localPosition().xy() + pose.offset;
    Affine local;
    if (pose.rotation == 0.0f) {
        float cs, sn;
        o.RotationTrig(cs, sn);
        local = Affine::Trs(position, cs, sn, scale);
    } else {
        local = Affine::Trs(position, o.localRotation() + pose.rotation, scale);
    }
    // The parent's matrix goes on the left, so a point passes through the local transform first.
    // Alpha multiplies down the same way: 0.5 under 0.5 gives 0.25.
    node.matrix = (parent != nullptr ? parent->matrix : Affine{}) * local;
    node.alpha = (parent != nullptr ? parent->alpha : 1.0f) * pose.alpha;
    ClipNode(node, parent);
}

// A node's clip: its ClipRect's world bounds cut by its parent's clip, or the
// parent's clip (or none) when it has no ClipRect of its own.
void DrawList::ClipNode(Node& node, const Node* parent) const {
    // Needs node.matrix from this frame, which PoseNode sets before calling.
    node.clipped = parent != nullptr && parent->clipped;
    if (node.clipped) node.clip = parent->clip;
    const ClipRect* rect = node.clipRect;
    if (rect == nullptr || !rect->enabled) return;
    Vec2 h = rect->size * 0.5f;
    Vec2 lo{}, hi{};
    bool first = true;
    // All four corners are needed because the matrix may turn the rectangle: a 2 by 2 one turned
    // by 45 degrees gets a box about 2.83 wide.
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
        Vec2 p = node.matrix.Apply(rect->offset + corner);
        lo = first ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = first ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
        first = false;
    }
    // Boxes that do not overlap leave lo beyond hi: a parent's x range of 0 to 10 cut with 12 to
    // 20 gives lo 12 and hi 10.
    if (node.clipped) {
        lo = {std::max(lo.x, node.clip.lo.x), std::max(lo.y, node.clip.lo.y)};
        hi = {std::min(hi.x, node.clip.hi.x), std::min(hi.y, node.clip.hi.y)};
    }
    node.clipped = true;
    node.clip = {lo, hi};
}

}  // namespace eng::sdl
