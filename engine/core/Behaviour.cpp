/*
 * Forwards a behaviour's shortcuts to the world its object lives in and keeps no state of its own.
 * Routines are started with the behaviour itself as host, which is how StopAllRoutines can later
 * stop them without knowing their ids.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace eng {

RoutineId Behaviour::StartRoutine(Routine routine) { return world().scheduler().Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { world().scheduler().Stop(id); }
void Behaviour::StopAllRoutines() { world().scheduler().StopHostedBy(*this); }

const Input& Behaviour::input() const { return world().input(); }
float Behaviour::dt() const { return world().dt(); }
Random& Behaviour::random() const { return world().random(); }
Store& Behaviour::store() const { return world().store(); }
void Behaviour::Log(const std::string& line) const { world().log().Write(line); }
void Behaviour::Trace(const std::string& line) const { world().log().Trace(line); }

}  // namespace eng
