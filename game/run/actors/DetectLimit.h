#pragma once
// On the player's tadpole: the limit markers that turn its swing over the top of
// its planet, the coin and purple-star pickups, and the hyper-jump flight that a
// triple or double-double jump starts at the next top marker.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class ManagerGame;
class StarCollected;

class DetectLimit : public eng::Behaviour {
public:
    eng::Link<ManagerGame> man;              // the run controller
    eng::Link<eng::TextLabel> coinText;      // shows the run's coin count
    eng::Link<StarCollected> starCollected;  // the purple star's fly-to-slot behaviour
    eng::ObjectLink starParent;              // the purple-star bar, shown for 6 s after a pickup
    eng::ObjectLink cam;                     // the view (camera) object
    eng::Link<eng::AudioSource> au;          // pickup and flight sounds
    std::string specialCollect;              // clip of the star pickup; empty by default
    std::string normalCollect;               // clip of the coin pickup; empty by default
    std::string zap;                         // clip of the flight start; empty by default

    void Setup() override;
    void Step() override;
    void OnTrigger(eng::Collider& other) override;

    eng::Routine DelayJump();
    eng::Routine DelayCloseStar();
    eng::Routine DelayPassTop();

private:
    bool hyperJump = false;                  // the hyper-jump flight is running
    float jumpPos = 0.0f;                    // world y at which the flight ends
    bool jumpPosSet = false;                 // jumpPos is known for this flight
    eng::Link<eng::Collider> box;            // own collider, off during the flight
    bool rotateSelf = false;                 // turning upright before the flight

    void Flight();
    void TurnUpright();
    void PassTop();
    void PassLeft();
    void PickStar(eng::Object& star);
    void PlaySound(const std::string& clip, float pitch);
};

void RegisterDetectLimit();

}  // namespace game
