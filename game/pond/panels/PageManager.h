#pragma once
// Switches the character menu between its two pages. The page buttons are
// its dots: the shown page's button is lit, the other stays grey.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class PageManager : public eng::Behaviour {
public:
    int32_t pageNum = 1;                      // shown page, 1 or 2
    float pageOneY = 0.0f;                    // local y of the strip for page 1
    float pageTwoY = 0.0f;                    // local y of the strip for page 2
    eng::ObjectLink characterParent;          // the strip holding the characters
    eng::ObjectLink pageOneButton;            // the page buttons, lit while their page shows
    eng::ObjectLink pageTwoButton;

    void Step() override;

private:
    void LightShownPage();
};

void RegisterPageManager();

}  // namespace game
