#pragma once
// --dump: the registered fields of the behaviours on one object, as JSON. The
// target is a path ("/Camera") or "@TypeName": the first object in scene order
// that carries a behaviour of that type ("@PondManager").
#include <string>

namespace eng {
class World;
}

// False, with a message, when the target names a type that is no registered behaviour.
// The types must be registered first.
bool CheckDumpTarget(const std::string& target, std::string& error);
// False when no object matches the target.
bool DumpObject(const eng::World& world, const std::string& target, std::string& json);
