#pragma once
// A scene object: name, tag, active flag, ordered children, a 2D transform with
// depth, and the components it carries.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/TypeSlot.h"

namespace eng {

class World;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(World& world, std::string name, uint64_t sequence);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag;  // "Untagged" by default; tested on contact and on tap
    // Draw order: larger draws in front. Objects that never set it take their parent's.
    int layer() const { return layer_; }
    bool layerSet() const { return layerSet_; }
    void SetLayer(int layer);

    World& world() const { return *world_; }
    uint64_t sequence() const { return sequence_; }
    bool removed() const { return removed_; }

    // --- activity ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // --- hierarchy ---
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Re-parenting keeps the world position, rotation and scale unless keepWorld is false.
    void SetParent(Object* parent, bool keepWorld = true);
    // Child by name, or by a path "a/b/c" below this object.
    Object* Find(std::string_view path) const;
    std::string Path() const;  // "/Root/Child" from the top of the scene
    int EffectiveLayer() const;

    // --- transform (local) ---
    Vec3 localPosition() const { return position_; }
    void SetLocalPosition(Vec3 p) { position_ = p; }
    void SetLocalPosition(Vec2 p) { position_ = {p.x, p.y, position_.z}; }
    // Rotation about the view axis in degrees, kept in [0, 360). Positive turns counter-clockwise.
    float localRotation() const { return rotation_; }
    void SetLocalRotation(float degrees) { rotation_ = WrapDegrees(degrees); }
    Vec3 localScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    void SetLocalScale(Vec2 s) { scale_ = {s.x, s.y, scale_.z}; }

    // --- transform (world) ---
    Affine WorldMatrix() const;
    // World position; z adds up along the chain.
    Vec3 position() const { return parent_ == nullptr ? position_ : PositionBelowParent(); }
    void SetPosition(Vec3 world) {
        if (parent_ == nullptr)
            position_ = world;
        else
            SetPositionBelowParent(world);
    }
    void SetPosition(Vec2 world) { SetPosition(Vec3{world.x, world.y, position().z}); }
    float rotation() const;  // world rotation in degrees, [0, 360)
    void SetRotation(float worldDegrees);
    Vec2 up() const;     // local +y turned by the world rotation
    Vec2 right() const;  // local +x turned by the world rotation
    void SetUp(Vec2 direction);
    // Turns about the view axis by the given degrees (positive counter-clockwise).
    void Rotate(float degrees) { SetLocalRotation(rotation_ + degrees); }
    // Moves along this object's own axes (x along right, y along up), in world units.
    void TranslateSelf(Vec2 delta);
    // Cosine and sine of the local rotation, worked out again only when it changed:
    // creatures read their transform several times a frame and turn once, and the
    // renderer reads it again for every object that did not turn.
    void RotationTrig(float& cs, float& sn) const;

    // --- components ---
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->removed()) return t;
        return nullptr;
    }
    template <class T>
    T& Add() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        if (TypeSlot<T>::info == nullptr) throw std::logic_error("component type used before it was registered");
        Attach(std::move(owned), *TypeSlot<T>::info);
        return ref;
    }
    Component& AddOfType(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Asks the processor to bring the local transform into its cache: a walk
    // over many objects calls it a few objects ahead of the one it reads.
    void PrefetchTransform() const {
        __builtin_prefetch(&position_);
        __builtin_prefetch(&cos_);
    }


private:
    friend class World;
    void Attach(std::unique_ptr<Component> c, const TypeInfo& type);
    // The world transform's reads and writes for an object with a parent; those of
    // a top-level object, most of the creatures that move, stay in the header.
    Vec3 PositionBelowParent() const;
    void SetPositionBelowParent(Vec3 world);

    World* world_;
    uint64_t sequence_;
    bool active_ = true;
    bool removed_ = false;
    bool survivesLoad_ = false;
    int layer_ = 0;
    bool layerSet_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 position_{};
    float rotation_ = 0.0f;
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    mutable uint64_t activeCacheVersion_ = 0;
    mutable bool activeCache_ = true;
    mutable float trigDegrees_ = 0.0f;  // the rotation cos_ and sin_ belong to
    mutable float cos_ = 1.0f, sin_ = 0.0f;
    Vec2 upAsked_{0.0f, 0.0f};  // the last direction SetUp turned to, never zero
    float upDegrees_ = 0.0f;    // and its angle
};

template <class T>
Link<T>::Link(T* target) : ptr_(target) {
    if (target == nullptr) return;
    if constexpr (std::is_same_v<T, Object>) {
        owner_ = target->weak_from_this();
    } else {
        owner_ = target->object().weak_from_this();
    }
}

template <class T>
bool Link<T>::Alive(T* p) {
    if constexpr (std::is_same_v<T, Object>) {
        return !p->removed();
    } else {
        return !static_cast<const Component*>(p)->removed();
    }
}

}  // namespace eng
