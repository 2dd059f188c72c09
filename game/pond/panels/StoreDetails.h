#pragma once
// Data of one buyable turtle on its shop button; the pond controller reads it.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class StoreDetails : public eng::Behaviour {
public:
    int32_t code = 0;                         // what buying adds to "TurtleCode"
    int32_t index = 0;                        // the turtle's entry in PondManager.turtles
    std::string detailName;                   // the turtle's name in "Buy <name>?"
};

void RegisterStoreDetails();

}  // namespace game
