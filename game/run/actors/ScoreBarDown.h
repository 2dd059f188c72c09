#pragma once
// Below the view: hides the score bars that scroll past it.
#include "engine/core/Behaviour.h"

namespace game {

class ScoreBarDown : public eng::Behaviour {
public:
    void OnTrigger(eng::Collider& other) override;
};

void RegisterScoreBarDown();

}  // namespace game
