#pragma once
// Safe handles between objects and components. A link reads as empty once its
// target object has been removed or its scene unloaded, and a component link
// also once that component has been removed from its object.
#include <memory>

namespace eng {

class Object;

template <class T>
class Link {
public:
    Link() = default;
    Link(std::nullptr_t) {}
    Link(T* target);  // defined in Object.h, where the owner is known

    T* get() const {
        if (ptr_ == nullptr || owner_.expired()) return nullptr;
        return Alive(ptr_) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Link& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; owner_.reset(); }

private:
    static bool Alive(T* p);  // a removed component reads as empty
    T* ptr_ = nullptr;
    std::weak_ptr<Object> owner_;
};

using ObjectLink = Link<Object>;

}  // namespace eng
