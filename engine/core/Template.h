#pragma once
// A prefab that can be cloned at run time; scene files name it by prefab name
// (the registry's codec finds it), and World::Instantiate clones its blueprint.
#include <string>

namespace eng {

struct Blueprint;

struct Template {
    const Blueprint* blueprint = nullptr;
    std::string name;
    explicit operator bool() const { return blueprint != nullptr; }
};

}  // namespace eng
