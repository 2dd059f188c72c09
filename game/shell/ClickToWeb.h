#pragma once
// A button that opens a web page in the system's browser.
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class ClickToWeb : public eng::Behaviour {
public:
    std::string webHTML;             // the page's http or https address; empty by default

    void OnTap() override;
};

void RegisterClickToWeb();

}  // namespace game
