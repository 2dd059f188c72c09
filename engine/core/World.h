#pragma once
// The world: every object of the loaded scene (and the survivors of earlier
// scenes), the clock, input, random source, store and the frame loop.
//
// One frame, in this order:
//   1. input is sampled (tap, held, pointer, back), then the completions that
//      services posted to the mailbox since the last frame are delivered, and
//      the anchors are applied (see Anchor);
//   2. set-up of every enabled behaviour on an active object that has not set up
//      yet, ordered by its type's order value, then by scene order (creation);
//   3. own-tap: on a tap, the front-most collider under the pointer; every enabled
//      behaviour on its object gets OnTap;
//   4. frame step of every enabled, set-up behaviour on an active object, same order;
//   5. timed routines whose wait is over resume, in start order;
//   6. set-up again, as in 2, of what the steps and routines created or whose
//      object they switched on (skipped when nothing was added or switched);
//   7. trigger contacts: pairs of enabled colliders on active objects that overlap
//      now and did not at the previous contact step enter; both objects' enabled
//      behaviours get OnTrigger, pairs in a fixed order (one not set up yet, its
//      flag turned on this frame, sets up first). An object that leaves its
//      parent ends its contacts with that parent's subtree, so one that still
//      overlaps what it was attached to enters it afresh;
//   8. animators advance, removals take effect, then a requested scene load,
//      and the anchors are applied again;
//   9. the store commits what this frame wrote, and a notice it has for the
//      player is shown (see ShowNotice);
// and then the caller draws. No behaviour gets a tap, a step or a contact
// before its set-up.
//
// While the game is paused (Pause) only the pause card runs, and no frame time
// passes. While a modal screen is up (a service's full-screen clip or board list), steps
// 2 to 4 run only for the behaviours below it; routines, contacts and the clock
// of the routines wait, so the game under it stands still until it closes;
// only its animators (drawing, not game state) keep playing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Components.h"
#include "engine/core/ContactPairs.h"
#include "engine/core/DrawSet.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Mailbox.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFade.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ViewArea.h"

namespace eng {

class Anchor;
class Animator;
class AudioSink;
class AudioSource;
class Behaviour;
class Camera;
class Collider;
class Component;
class Content;
class GameServices;
class Press;
class RewardedVideo;
class SessionState;
class SoundBank;
class Store;
struct Blueprint;

class World {
public:
    World(Store& store, const Content& content, const SoundBank& sounds);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ----- objects -----
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Clones a template as a new top-level object at the given world position.
    Object& Instantiate(const Blueprint& blueprint, Vec3 position);
    // Removes the object and its children at the end of the frame.
    void Remove(Object& object);
    // Removes one behaviour at once: links to it read empty, it gets no further
    // calls, its routines stop. It stays in memory until its object goes.
    void RemoveComponent(Behaviour& behaviour);
    // First object in scene order with this tag that is active in the hierarchy.
    Object* FindWithTag(std::string_view tag) const;
    // "/Top/Child/Grandchild".
    Object* FindPath(std::string_view path) const;
    const std::vector<std::shared_ptr<Object>>& objects() const { return objects_; }
    // The drawables on objects active in the hierarchy (see DrawSet.h).
    const DrawSet& drawSet() const { return drawn_; }
    // The collider under a world point; the front-most in draw order wins.
    Collider* PointTest(Vec2 world) const;
    // The object whose collider is under this frame's tap (the one that gets
    // OnTap); nullptr when there was no tap, it was consumed, or nothing is there.
    Object* TappedObject() const;

    // ----- scenes -----
    // Replaces every object not marked to survive with the scene's content. Returns
    // false (and logs) when no scene has that build number.
    bool LoadScene(int buildNumber);
    // Loads at the end of this frame.
    void RequestScene(int buildNumber) { requestedScene_ = buildNumber; }
    int sceneNumber() const { return sceneNumber_; }
    // A scene was loaded at the end of this frame: its objects stand as the file
    // built them, before any set-up has placed them (the pond's camera still at
    // the pond view, not yet at the splash), so this frame is not worth showing.
    bool sceneLoadedThisFrame() const { return loadedThisFrame_; }
    void KeepAcrossLoads(Object& object);
    // Each load starts the new scene's fade-in (see SceneFade.h); the renderer draws it.
    SceneFade sceneFade;
    // Shows the player a short message about the game itself, in every scene
    // until it is tapped or its time is over: a clone of the prefab "notice"
    // (see Notice.h) kept across loads; written to the log when there is no such prefab.
    void ShowNotice(const std::string& text);

    // ----- the frame -----
    // Runs steps 1 to 9. measuredSeconds is clamped to at most 0.1 s; a fixed-step
    // world ignores it and uses 1/60 s.
    void Frame(const InputState& input, double measuredSeconds);
    int64_t frameCount() const { return frameCount_; }
    double time() const { return time_; }
    float dt() const { return dt_; }
    bool fixedStep = false;
    static constexpr double kFixedStep = 1.0 / 60.0;
    static constexpr double kMaxStep = 0.1;

    const Input& input() const { return input_; }
    // Called by a tap handler that takes the tap for itself (see Input::ConsumeTap).
    void ConsumeTap() { input_.ConsumeTap(); }
    Random& random() { return random_; }
    Store& store() { return *store_; }
    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    const Content& content() const { return *content_; }

    // ----- view -----
    Camera* mainCamera() const;
    Vec2 screenSize{540.0f, 960.0f};  // pixels
    // The world rectangle the main camera shows on this screen (see ViewArea.h).
    ViewArea visibleArea() const;
    Vec2 ScreenToWorld(Vec2 pixels) const;
    Vec2 WorldToScreen(Vec2 world) const;
    float PixelsPerUnit() const;

    // ----- audio -----
    // A sink attached while sounds play (or wait for their delay) is handed them
    // at the point they have reached, so the output can open after the first frame.
    void SetAudioSink(AudioSink* sink);
    void StartSound(AudioSource& source, double delay);
    void StopSound(AudioSource& source);

    // ----- platform -----
    // Opens an http(s) address in the system browser, without a shell.
    void OpenUrl(const std::string& url);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    std::function<void(const std::string&)> urlOpener;  // tests and headless replace it
    // Display requests of the game; the app applies them to its window.
    bool fullScreen = false;
    int targetFrameRate = 0;  // frames per second; 0: none asked for (the desktop paces at 60)

    // ----- services -----
    // Set by the app (or a test); empty when the game runs without them.
    GameServices* gameServices = nullptr;
    RewardedVideo* rewardedVideo = nullptr;
    Mailbox& mailbox() { return mailbox_; }
    // Only the subtree of root runs until the modal is cleared (nullptr).
    void SetModal(Object* root) { modal_ = root; }
    Object* modal() const { return modal_.get(); }

    // ----- pause -----
    // Stops the game where it is and shows the pause card (the prefab "pause",
    // see PauseCard.h) in front of everything, a modal screen included: until it
    // goes on, frames run only the card, and no frame time passes for anything
    // else (no steps, routines, contacts, animation, particles or clip time).
    // offerHome shows the card's way home instead of its plain hint. Pausing a
    // paused game changes nothing; without the prefab the game goes on (logged).
    void Pause(bool offerHome = false);
    // Removes the card; the game goes on from where it stood.
    void Resume();
    bool paused() const { return pauseCard_.get() != nullptr; }

    // ----- the game's session state -----
    // Set by the app (or a test) before the first scene; it owns the state and
    // keeps it for as long as the world, so each world starts from a fresh one.
    SessionState* sessionState = nullptr;

    // Bumped whenever activity or parents change; objects cache their hierarchy state on it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    // Internal: objects and components call these.
    uint64_t NextSequence() { return ++sequence_; }
    void ComponentAdded(Component& c);
    void ObjectDeactivated(Object& o);
    // An object that leaves its parent stops touching what it was attached to.
    void DetachedFrom(Object& moved, Object& oldParent);
    void ObjectActivated(Object& o);
    // The object has a new parent; wasActive: it was active in the hierarchy before.
    void ObjectMoved(Object& o, bool wasActive);
    void LayerChanged() { drawn_.Touch(); }

private:
    // within: only behaviours below that object (the modal screen), or all when null.
    void RunSetups(const Object* within);
    void RunTaps(const Object* within);
    void RunSteps(const Object* within);
    void RunContacts();
    bool SetUpForEvents(Behaviour& b);
    void FinishFrame();
    // Moves (and scales) the anchored objects for this screen and camera (see Anchor).
    void ApplyAnchors();
    void SortBehaviours();
    void DestroyNow(Object& object);
    void ClearScene();
    // Sends the source's clip to the sink, `delay` seconds from now (negative: begun that long ago).
    void SendToSink(const AudioSource& source, double delay);
    void PlayPressSound(const Press& press);

    Store* store_;
    const Content* content_;
    const SoundBank* sounds_;
    AudioSink* audio_ = nullptr;
    double time_ = 0.0;  // accumulated frame time in seconds; the routines' clock
    Input input_;
    Random random_;
    Log log_;
    Clock clock_;
    Scheduler scheduler_;
    Mailbox mailbox_;
    Link<Object> modal_;
    Link<Object> pauseCard_;  // empty while the game runs; gone with its scene

    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<Collider*> colliders_;
    std::vector<Animator*> animators_;
    std::vector<Anchor*> anchors_;
    std::vector<AudioSource*> sources_;
    DrawSet drawn_;
    std::vector<Object*> pendingRemoval_;
    ContactPairs contacts_;

    uint64_t sequence_ = 0;
    uint64_t hierarchyVersion_ = 1;
    uint64_t setUpAtVersion_ = 0;  // hierarchyVersion_ when the last set-up pass began
    int64_t frameCount_ = 0;
    float dt_ = 0.0f;
    int requestedScene_ = -1;
    int sceneNumber_ = -1;
    bool quit_ = false;
    bool loadedThisFrame_ = false;
};

}  // namespace eng
