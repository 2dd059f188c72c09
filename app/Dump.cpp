#include "app/Dump.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

bool DumpObject(const eng::World& world, const std::string& path, std::string& out) {
    eng::Object* o = world.FindPath(path);
    if (o == nullptr) return false;
    nlohmann::json j = nlohmann::json::object();
    for (auto& c : o->components()) {
        if (dynamic_cast<eng::Behaviour*>(c.get()) == nullptr || c->removed()) continue;
        nlohmann::json fields = nlohmann::json::object();
        fields["enabled"] = c->enabled;
        for (auto& f : c->type().fields) fields[f.name] = f.write(*c);
        j[c->type().name] = fields;
    }
    out = j.dump(2);
    return true;
}
