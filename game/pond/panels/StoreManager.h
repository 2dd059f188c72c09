#pragma once
// Scrolls the shop: its turtle list through three pages ("TurtleUp",
// "TurtleDown") and the whole strip between the two shop pages ("Next").
// It sits on the turtle list; its own position is the list's.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class StoreManager : public eng::Behaviour {
public:
    eng::Vec2 destination{};                  // where the list is heading (world)
    int32_t pageNum = 1;                      // turtle page on show, 1 to 3
    bool move = false;                        // the list is moving
    eng::ObjectLink storeParent;              // the strip of both shop pages
    bool companionPg = true;                  // which shop page shows; "Next" flips it
    bool parentMove = false;                  // the strip is moving
    eng::Vec2 parentDestination{};            // where the strip is heading (world)

    void Step() override;

private:
    void GoToPage();
};

void RegisterStoreManager();

}  // namespace game
