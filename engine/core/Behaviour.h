#pragma once
// Game classes derive from Behaviour. The engine calls, for each enabled behaviour
// on an active object:
//   Setup()     once in its life, before its first Step (reactivation does not repeat it);
//   Step()      once per frame;
//   OnTrigger() when its object's collider enters another collider;
//   OnTap()     when a tap lands on its object's own collider (front-most under the pointer).
// The frame order is documented in World.h.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class Input;
class Random;
class Store;

class Behaviour : public Component {
public:
    virtual void Setup() {}
    virtual void Step() {}
    virtual void OnTrigger(Collider& /*other*/) {}
    virtual void OnTap() {}

    bool setUp() const { return setUp_; }

    // Routines hosted by this behaviour.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    // Shortcuts into the world this behaviour lives in.
    const Input& input() const;
    float dt() const;
    Random& random() const;
    Store& store() const;
    // A warning, also on stderr (see Log).
    void Log(const std::string& line) const;
    // A diagnostic of the game, kept in the log only (see Log).
    void Trace(const std::string& line) const;

private:
    friend class World;
    bool setUp_ = false;
};

}  // namespace eng
