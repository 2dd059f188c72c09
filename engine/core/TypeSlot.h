#pragma once
// Where a component class finds its registered type description.
namespace eng {

struct TypeInfo;

template <class T>
struct TypeSlot {
    static inline TypeInfo* info = nullptr;  // set by Registry::Define<T>
};

}  // namespace eng
