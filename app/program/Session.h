#pragma once
// What one run of the game holds, and the steps both platforms' loops share:
// app/main.cpp runs the frames in a loop on the desktop, app/web/main.cpp one
// per animation frame in the browser.
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Replay.h"
#include "app/Services.h"
#include "engine/core/Content.h"
#include "engine/core/Input.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/Mixer.h"
#include "engine/store/SqliteStore.h"
#include "game/SharedState.h"

struct Session {
    Options options;
    std::unique_ptr<eng::SqliteStore> store;
    std::unique_ptr<eng::Content> content;
    eng::SoundBank sounds;
    // Whether Prepare only reads the sound recipes, for the loop to render each
    // on its first use or between frames (the page, which has no threads).
    bool soundsOnFirstUse = false;
    game::SharedState shared;  // what the scenes leave for one another; outlives the world
    std::unique_ptr<eng::World> world;
    ServiceSet services;  // uses the world; goes before it
    std::unique_ptr<eng::sdl::Display> display;
    std::unique_ptr<eng::Mixer> mixer;
    Replay replay;
    Autoplay bot;
};

// The assets folder: $MIREFEN_ASSETS, else the one the build names.
std::string AssetsDir();

// Everything that needs no window: the save, the content, the sounds, the world
// with its services and its first scene. Returns the exit status (0: ready),
// having printed what went wrong.
int Prepare(Session& s);

// Opens the audio output and hands it to the world, which gives it whatever
// has started playing, at the point it has reached.
void OpenSound(Session& s);

// Adds this frame's scripted input: the replay's events and the bot's taps.
void AddScriptedInput(Session& s, long frame, eng::InputState& input);

// Whether `frame` (counted from 1) ends the run: the frame count is reached or the game quit.
bool IsLastFrame(const Session& s, long frame);

// Draws the frame the world has just run: every frame in a window but one that
// loaded a scene, only the last one headless (for --screenshot). Returns whether
// a picture was presented in the window.
bool DrawFrame(Session& s, bool lastFrame);

// Writes the screenshot and the dump asked for; returns the exit status.
int WriteRequestedOutputs(Session& s);

// Commits the save's last writes, closes the services (shared boards stop at
// once: what the server has not confirmed stays in the save's outbox), the
// world and the save. The world must have no audio output by then.
void CloseSave(Session& s);
