#pragma once
// Shows one tip, drawn at random, when its object first becomes active.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class RandomInfo : public eng::Behaviour {
public:
    std::vector<std::string> infos;  // the tips to draw from; empty by default (the scene fills it)
    eng::Link<eng::TextLabel> textHolder;  // the label that shows the drawn tip

    void Setup() override;
};

void RegisterRandomInfo();

}  // namespace game
