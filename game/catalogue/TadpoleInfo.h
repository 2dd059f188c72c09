#pragma once
// The tadpole catalogue: parallel lists indexed by kind index (0..39). The scene
// fills them; kinds at multiples of ten are placeholders that are never caught.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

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
};

void RegisterTadpoleInfo();

}  // namespace game
