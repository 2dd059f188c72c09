#pragma once
// A hash map keyed by name that is looked up with a string_view, making no
// string: the art and text caches find an entry for every drawable every frame,
// where an ordered map compared the name with a string at each level of its tree.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng::sdl {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

template <class Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

}  // namespace eng::sdl
