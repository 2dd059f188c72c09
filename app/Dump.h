#pragma once
// --dump: the registered fields of the behaviours on one object, as JSON.
#include <string>

namespace eng {
class World;
}

bool DumpObject(const eng::World& world, const std::string& path, std::string& json);
