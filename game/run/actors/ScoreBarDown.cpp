/*
 * Deactivates an object tagged as a score bar when its collider meets this one's trigger; other
 * tags are ignored.
 */
#include "game/run/actors/ScoreBarDown.h"

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/Tags.h"

namespace game {

void ScoreBarDown::OnTrigger(eng::Collider& other) {
    if (other.object().tag == tags::ScoreBar) other.object().SetActive(false);
}

void RegisterScoreBarDown() { eng::Registry::Define<ScoreBarDown>("ScoreBarDown"); }

}  // namespace game
