#pragma once
// The recycler below the view. Planets, water patterns, flowers and lines reach it
// once they have dropped out of play: a planet that still carries a tadpole ends
// the run, pool planets are reset and returned to their pool, and background
// pieces move up to be seen again.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Link.h"

namespace game {

class AttachRocket;
class ManagerGame;

class DisableOrbit : public eng::Behaviour {
public:
    std::vector<eng::ObjectLink> planetToRecognize;     // roots of the pool planets; empty by default
    std::vector<eng::Link<AttachRocket>> attachScript;  // their AttachRocket, same order; empty by default
    eng::Link<ManagerGame> man;                         // the run controller (not needed here)

    void OnTrigger(eng::Collider& other) override;

private:
    bool coinRightSide = false;                         // side of the last planet that got coins

    void RecyclePlanet(eng::Object& orbit);
    void ResetForReuse(AttachRocket& planet);
    static bool HoldsSceneObjects(const eng::Object& o, uint64_t cloneSequence);
};

void RegisterDisableOrbit();

}  // namespace game
