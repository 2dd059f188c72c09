#pragma once
// Building blocks of the services' own full-screen screens (the video clip and
// the boards): clones of the game's prefabs, plain engine objects drawn by
// whatever draws the world, so they work in the window and headless alike. A
// screen is one top-level object in front of everything that its behaviour
// keeps on the view.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class Object;
class World;

// Registers the screens' behaviour types once.
void RegisterScreenTypes();

// A clone of the content's prefab, on the view and made the world's modal, so
// the game waits until CloseScreen; nullptr when the content has no such prefab.
Object* OpenScreenFromPrefab(World& world, const std::string& prefab);
// Ends the modal and removes the screen at the end of the frame.
void CloseScreen(Object& screen);

// The base of a screen's behaviour: keeps its screen centred on the view, and
// ignores the input of the frame in which the screen opened.
class ScreenBehaviour : public Behaviour {
public:
    void Step() final;

protected:
    virtual void Play() = 0;  // one frame of the open screen
    // A tap this frame on the collider of target.
    bool Tapped(const Object& target) const;

private:
    bool openedBefore_ = false;
};

}  // namespace eng
