#pragma once
// A coin box that rides on a pond tadpole at feeding time. Its first tap in a
// feeding cycle pays the whole cycle's reward; its first tap sends its coins
// flying to the counter and shrinks the box away. A second tap on a box that is
// still shrinking plays only the sound: a second show would lift the counter on
// screen past the coins saved.
//
// The shared coinLerping is only ever cleared (here and at pond set-up), never
// set, so a tap on one box while another box's show runs still plays its own
// show: tapping every box quickly brings the counter to the saved coins.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Link.h"

namespace game {

class GoToCoinText;

class Follow : public eng::Behaviour {
public:
    eng::ObjectLink owner;                    // the tadpole the box rides on
    bool collected = false;                   // tapped and shrinking
    eng::Link<eng::TextLabel> coinText;       // the pond's coin counter
    std::vector<eng::ObjectLink> coins;       // the flying coins, chain order
    std::vector<eng::Link<GoToCoinText>> coinsScript;  // their flight behaviours
    eng::Link<eng::AudioSource> au;           // pick-up sound, from the box's own object

    void Setup() override;
    void Step() override;
    void OnTap() override;
    eng::Routine CoinExpand();
};

void RegisterFollow();

}  // namespace game
