#pragma once
// Building blocks of the services' own full-screen screens (the video clip and
// the boards): plain engine objects, drawn by whatever draws the world, so they
// work in the window and headless alike. A screen is one top-level object in
// front of everything (layer kScreenLayer) that its behaviour keeps on the view.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class Object;
class TextLabel;
class World;

inline constexpr int kScreenLayer = 1000;

// Registers the screens' behaviour types once.
void RegisterScreenTypes();

// A new top-level screen object with a backdrop that covers the whole view; it
// is made the world's modal, so the game waits until CloseScreen.
Object& OpenScreen(World& world, const std::string& name, Color backdrop);
// A clone of the content's prefab, on the view and made the world's modal;
// nullptr when the content has no such prefab.
Object* OpenScreenFromPrefab(World& world, const std::string& prefab);
// Ends the modal and removes the screen at the end of the frame.
void CloseScreen(Object& screen);

Object& AddPicture(Object& parent, const std::string& name, Vec2 at, const std::string& picture, Vec2 scale,
                   Color color = {1, 1, 1, 1});
TextLabel& AddLabel(Object& parent, const std::string& name, Vec2 at, const std::string& text, float fontSize,
                    Color color = {1, 1, 1, 1});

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
