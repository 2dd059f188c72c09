#include "game/run/actors/Flower.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"

namespace game {

void Flower::Setup() { move = {random().Range(0.8f, 1.2f), random().Range(0.6f, 0.8f)}; }

void Flower::Step() { object().TranslateSelf(move * (0.1f * dt())); }

// Any contact at all, the tadpole and planets included, turns the sideways drift.
void Flower::OnTrigger(eng::Collider& /*other*/) { move.x = -move.x; }

void RegisterFlower() { eng::Registry::Define<Flower>("Flower"); }

}  // namespace game
