#pragma once
// The tadpole catalogue: parallel lists indexed by kind index (0..39). The scene
// fills them; kinds at multiples of ten are placeholders that are never caught.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class World;
}

namespace game {

// The number of kinds in the game's catalogue, for code with no catalogue at hand.
inline constexpr int kCatalogueKinds = 40;

// A kind a hunt may offer and the pond may take in: inside the catalogue, above 0
// and off the multiples of ten, which are placeholders.
inline bool CatchableKind(int kind, int catalogueSize) { return kind > 0 && kind < catalogueSize && kind % 10 != 0; }

class TadpoleInfo : public eng::Behaviour {
public:
    std::vector<std::string> sprites;   // head picture of each kind
    std::vector<std::string> names;     // display name of each kind
    std::vector<eng::Color> colors;     // tail, trail and leg colour of each kind
    std::vector<std::string> products;  // product pictures; nothing reads them
    std::vector<std::string> info;      // description texts (kinds 0-5 have one)

    // Safe lookups: saved kind indices are outside input, so an index outside the
    // catalogue reads as kind 1's entry (the starting kind) instead of faulting.
    const std::string& Sprite(int kind) const;
    const std::string& Name(int kind) const;
    eng::Color Color(int kind) const;
    const std::string& Info(int kind) const;
    int size() const { return int(sprites.size()); }

    // The catalogue of the loaded scene, or nullptr when it has none.
    static const TadpoleInfo* Find(const eng::World& world);
};

void RegisterTadpoleInfo();

}  // namespace game
