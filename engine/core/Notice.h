#pragma once
// A notice for the player about the game itself (a save kept aside, progress
// that cannot be written): a small window that survives scene loads, stays in
// the middle of the view whichever scene's camera shows it, and goes away when
// tapped or after its time.
//
// World::ShowNotice clones the prefab "notice" as a survivor and writes the
// text into the TextLabel of its child "Message"; the prefab carries this
// behaviour and a collider over its window.
#include "engine/core/Behaviour.h"

namespace eng {

class Object;

// Puts an object in the middle of whatever view shows it, at the size it has in
// a view of orthographic size 5 (the notice, the pause card).
void KeepInViewCentre(Object& object);

class Notice : public Behaviour {
public:
    float seconds = 12.0f;  // how long it shows before it goes by itself; 0: until tapped

    void Step() override;
    void OnTap() override;

private:
    float shown_ = 0.0f;  // seconds shown so far
};

}  // namespace eng
