#pragma once
// The base of everything an object carries: built-in parts (sprite, collider,
// camera, ...) and the game's behaviours.
#include <cstdint>

namespace eng {

class DrawSet;
class Object;
class World;
struct TypeInfo;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    World& world() const;
    const TypeInfo& type() const { return *type_; }

    // Creation sequence: the "scene order" of this component. Later is higher.
    uint64_t sequence() const { return sequence_; }
    // A removed component stays in memory until its object goes, but links read it as empty.
    bool removed() const { return removed_; }

    // Behaviours and colliders honour this; drawables are skipped when false.
    bool enabled = true;

private:
    friend class DrawSet;
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t sequence_ = 0;
    bool removed_ = false;
    int drawIndex_ = -1;  // place in the world's DrawSet; -1 when not in it
};

}  // namespace eng
