#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace eng {

Object::Object(World& world, std::string n, uint64_t sequence)
    : name(std::move(n)), tag("Untagged"), world_(&world), sequence_(sequence) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    uint64_t version = world_->hierarchyVersion();
    if (activeCacheVersion_ != version) {
        activeCache_ = active_ && (parent_ == nullptr || parent_->activeInHierarchy());
        activeCacheVersion_ = version;
    }
    return activeCache_;
}

void Object::SetActive(bool active) {
    if (active == active_) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    world_->HierarchyChanged();
    if (wasActive && !active) world_->ObjectDeactivated(*this);
    if (!wasActive && activeInHierarchy()) world_->ObjectActivated(*this);
}

namespace {

// The rotation and scale that make up a linear map, read so that the map is kept
// exactly: a mirror of both axes is the same as a half turn, so the two readings
// (r, sx, sy) and (r + 180, -sx, -sy) are equal, and the one whose rotation lies
// nearer `near` wins. `near` is the rotation the object would get from adding
// rotations along its chain; when the map agrees with it, it is taken as it is.
void SplitLinear(const Affine& m, float near, float& rotation, Vec2& scale) {
    float r = Radians(near);
    float cs = std::cos(r), sn = std::sin(r);
    // The map turned back by `near`: diagonal when `near` is its rotation.
    float a = cs * m.a + sn * m.b, b = -sn * m.a + cs * m.b;
    float c = cs * m.c + sn * m.d, d = -sn * m.c + cs * m.d;
    if (std::fabs(b) + std::fabs(c) <= 1e-5f * (std::fabs(a) + std::fabs(d))) {
        rotation = near;
        scale = {a, d};
        return;
    }
    // A mirror in the chain changes the sense of rotation: read it off the matrix,
    // from the y column when the x one is squashed to nothing.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    if (sx > 1e-6f) {
        rotation = Degrees(std::atan2(m.b, m.a));
        scale = {sx, (m.a * m.d - m.b * m.c) / sx};
    } else {
        rotation = Degrees(std::atan2(-m.c, m.d));
        scale = {0.0f, std::sqrt(m.c * m.c + m.d * m.d)};
    }
    if (std::fabs(DeltaAngle(rotation, near)) > 90.0f) {
        rotation += 180.0f;
        scale = {-scale.x, -scale.y};
    }
}

}  // namespace

void Object::SetParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (Object* p = newParent; p != nullptr; p = p->parent_)
        if (p == this) return;  // would make a cycle
    bool wasActive = activeInHierarchy();
    Vec3 worldPos = position();
    float worldRot = rotation();
    Affine world = WorldMatrix();

    Object* oldParent = parent_;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (oldParent != nullptr) world_->DetachedFrom(*this, *oldParent);
    if (parent_ != nullptr) parent_->children_.push_back(this);
    world_->HierarchyChanged();

    if (keepWorld) {
        // The local transform that shows the object exactly where and as it was seen.
        Affine local = parent_ != nullptr ? parent_->WorldMatrix().Inverse() * world : world;
        float parentRot = parent_ != nullptr ? parent_->rotation() : 0.0f;
        float rot = 0.0f;
        Vec2 scale;
        SplitLinear(local, WrapDegrees(worldRot - parentRot), rot, scale);
        SetLocalRotation(rot);
        scale_ = {scale.x, scale.y, scale_.z};
        SetPosition(worldPos);
    }
    world_->ObjectMoved(*this, wasActive);
}

Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Object* next = nullptr;
        if (part == "..") {
            next = at->parent_;
        } else {
            for (Object* c : at->children_)
                if (c->name == part) {
                    next = c;
                    break;
                }
        }
        at = next;
    }
    return const_cast<Object*>(at);
}

std::string Object::Path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o != nullptr; o = o->parent_) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path.append("/").append((*it)->name);
    return path;
}

int Object::EffectiveLayer() const {
    for (const Object* o = this; o != nullptr; o = o->parent_)
        if (o->layerSet_) return o->layer_;
    return 0;
}

void Object::SetLayer(int layer) {
    layer_ = layer;
    layerSet_ = true;
    world_->LayerChanged();
}

void Object::RotationTrig(float& cs, float& sn) const {
    if (rotation_ != trigDegrees_) {
        float r = Radians(rotation_);
        cos_ = std::cos(r);
        sin_ = std::sin(r);
        trigDegrees_ = rotation_;
    }
    cs = cos_;
    sn = sin_;
}

Affine Object::WorldMatrix() const {
    float cs, sn;
    RotationTrig(cs, sn);
    Affine local = Affine::Trs(position_.xy(), cs, sn, {scale_.x, scale_.y});
    return parent_ != nullptr ? parent_->WorldMatrix() * local : local;
}

Vec3 Object::PositionBelowParent() const {
    Vec2 p = parent_->WorldMatrix().Apply(position_.xy());
    return {p.x, p.y, parent_->position().z + position_.z};
}

void Object::SetPositionBelowParent(Vec3 world) {
    Vec2 local = parent_->WorldMatrix().Inverse().Apply(world.xy());
    position_ = {local.x, local.y, world.z - parent_->position().z};
}

float Object::rotation() const {
    float r = rotation_;
    for (const Object* p = parent_; p != nullptr; p = p->parent_) r += p->rotation_;
    return WrapDegrees(r);
}

void Object::SetRotation(float worldDegrees) {
    float parentRot = parent_ != nullptr ? parent_->rotation() : 0.0f;
    SetLocalRotation(worldDegrees - parentRot);
}

Vec2 Object::up() const {
    if (parent_ == nullptr) {
        float cs, sn;
        RotationTrig(cs, sn);
        return {-sn, cs};
    }
    float r = Radians(rotation());
    return {-std::sin(r), std::cos(r)};
}

Vec2 Object::right() const {
    float r = Radians(rotation());
    return {std::cos(r), std::sin(r)};
}

void Object::SetUp(Vec2 d) {
    if (d.x == 0.0f && d.y == 0.0f) return;
    // A creature that has turned as far as it will asks for the same direction frame
    // after frame: its angle is known without another arc tangent. The same bits,
    // not only an equal value: the arc tangent tells 0 from -0.
    if (std::memcmp(&d, &upAsked_, sizeof d) != 0) {
        upAsked_ = d;
        upDegrees_ = Degrees(std::atan2(-d.x, d.y));
    }
    SetRotation(upDegrees_);
}

void Object::TranslateSelf(Vec2 delta) {
    Vec2 r = right(), u = up();
    Vec3 p = position();
    SetPosition(Vec3{p.x + r.x * delta.x + u.x * delta.y, p.y + r.y * delta.x + u.y * delta.y, p.z});
}

Component& Object::AddOfType(const TypeInfo& type) {
    auto owned = type.create();
    Component& ref = *owned;
    Attach(std::move(owned), type);
    return ref;
}

void Object::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    c->object_ = this;
    c->type_ = &type;
    c->sequence_ = world_->NextSequence();
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->ComponentAdded(ref);
}

World& Component::world() const { return object_->world(); }

}  // namespace eng
