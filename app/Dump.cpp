/*
 * Writes the registered fields of one object's live behaviours as indented JSON, grouped by type
 * name. A target starting with '@' is resolved by searching the objects for a behaviour type, and
 * other targets go to the world's path lookup. The early check needs only the type registry, so it
 * lets paths through, and a path that matches nothing shows up when the dump is made.
 */
#include "app/Dump.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace {

bool IsLive(const eng::Component& c) { return !c.removed() && dynamic_cast<const eng::Behaviour*>(&c) != nullptr; }

eng::Object* FindCarrier(const eng::World& world, const std::string& typeName) {
    for (auto& o : world.objects())
        for (auto& c : o->components())
            if (IsLive(*c) && c->type().name == typeName) return o.get();
    return nullptr;
}

}  // namespace

bool CheckDumpTarget(const std::string& target, std::string& error) {
    if (target.empty() || target.front() != '@') return true;
    std::string name = target.substr(1);
    // Whether the type is a behaviour is learned by creating a throwaway instance and casting it.
    // An unknown name stops before that, as there is no type to create from.
    const eng::TypeInfo* type = eng::Registry::Instance().Find(name);
    // Built-in parts (Sprite, Camera, ...) carry no behaviour fields to show.
    bool behaviour = type != nullptr && dynamic_cast<eng::Behaviour*>(type->create().get()) != nullptr;
    if (!behaviour) error = "--dump @" + name + ": no behaviour type of that name";
    return behaviour;
}

bool DumpObject(const eng::World& world, const std::string& target, std::string& out) {
    eng::Object* o = !target.empty() && target.front() == '@' ? FindCarrier(world, target.substr(1))
                                                               : world.FindPath(target);
    if (o == nullptr) return false;
    nlohmann::json j = nlohmann::json::object();
    for (auto& c : o->components()) {
        if (!IsLive(*c)) continue;
        nlohmann::json fields = nlohmann::json::object();
        fields["enabled"] = c->enabled;
        // Each field writes itself as JSON text, which is parsed again so that it nests as a value
        // instead of ending up as a quoted string.
        for (auto& f : c->type().fields) fields[f.name] = nlohmann::json::parse(f.write(*c));
        j[c->type().name] = fields;
    }
    out = j.dump(2);
    return true;
}
