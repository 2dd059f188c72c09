#pragma once
// Moves its object between two marker positions on either side of the centre line,
// or round three markers (left, right, top).
#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace game {

class ShufflePos : public eng::Behaviour {
public:
    float offset = 0.0f;             // half the shuffle width, drawn at set-up
    eng::ObjectLink leftCircle, rightCircle, thirdCircle;  // markers; no thirdCircle: two positions
    bool stop = false;               // freezes a three-position shuffle

    void Setup() override;
    void Step() override;
    eng::Routine Shuffle();
    eng::Routine ShuffleThree();

private:
    float rightLimit = 0.0f;         // x of the right position
    float leftLimit = 0.0f;          // x of the left position
    float thirdLimit = 0.0f;         // unused
    bool left = false;               // the two-position shuffle aims left
    eng::Vec2 pos1{}, pos2{}, pos3{};  // the three positions
    int32_t moveNum = 0;             // 0: two positions; else the position (1-3) aimed at
};

void RegisterShufflePos();

}  // namespace game
