/*
 * Answers lookups by kind from the catalogue's parallel lists and finds the catalogue among a
 * world's objects. The lookups share one fallback rule, so they accept any index.
 */
#include "game/catalogue/TadpoleInfo.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace game {

namespace {
// Each list is checked against its own length: with 40 entries, kinds -1 and 57 both read entry 1,
// while a list of one entry gives entry 0.
template <class T>
const T& At(const std::vector<T>& list, int kind) {
    // Static, so the reference returned for an empty list stays valid after the call.
    static const T empty{};
    if (kind >= 0 && kind < int(list.size())) return list[size_t(kind)];
    if (list.size() > 1) return list[1];
    return list.empty() ? empty : list[0];
}
}  // namespace

const std::string& TadpoleInfo::Sprite(int kind) const { return At(sprites, kind); }
const std::string& TadpoleInfo::Name(int kind) const { return At(names, kind); }
eng::Color TadpoleInfo::Color(int kind) const { return At(colors, kind); }
const std::string& TadpoleInfo::Info(int kind) const { return At(info, kind); }

const TadpoleInfo* TadpoleInfo::Find(const eng::World& world) {
    // The first catalogue in object order wins.
    for (const auto& object : world.objects())
        if (const auto* catalogue = object->Get<TadpoleInfo>()) return catalogue;
    return nullptr;
}

void RegisterTadpoleInfo() {
    // Set up before everything else, so that set-ups may read the lists.
    eng::Registry::Define<TadpoleInfo>("TadpoleInfo")
        .Order(-100)
        .Field("sprites", &TadpoleInfo::sprites)
        .Field("names", &TadpoleInfo::names)
        .Field("colors", &TadpoleInfo::colors)
        .Field("products", &TadpoleInfo::products)
        .Field("info", &TadpoleInfo::info);
}

}  // namespace game
