/*
 * Searches an object for a spot where the world's point test returns its own collider, and writes
 * that spot to the frame's input as a screen position. Tap runs the search before TapAt writes
 * anything, so the input stays untouched when no spot is found.
 */
#include "app/BotTaps.h"

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace bot {

bool FindTapPoint(const eng::World& world, const eng::Object* target, eng::Vec2& out) {
    if (target == nullptr || !target->activeInHierarchy()) return false;
    const auto* col = target->Get<eng::Collider>();
    if (col == nullptr || !col->enabled) return false;
    // The centre first, then a grid over the collider, as a finger tries a second spot.
    eng::Affine m = target->WorldMatrix();
    // A circle's half extent is cut to 0.7 of the radius so that the grid's corners stay inside
    // it: 0.85 * 0.7 * sqrt(2) is about 0.84 of the radius.
    eng::Vec2 half = col->box ? col->size * 0.5f : eng::Vec2{col->radius, col->radius} * 0.7f;
    for (float fy : {0.0f, 0.5f, -0.5f, 0.85f, -0.85f})
        for (float fx : {0.0f, 0.5f, -0.5f, 0.85f, -0.85f}) {
            eng::Vec2 p = m.Apply(col->offset + eng::Vec2{half.x * fx, half.y * fy});
            eng::Vec2 px = world.WorldToScreen(p);
            if (px.x < 0.0f || px.y < 0.0f || px.x > world.screenSize.x || px.y > world.screenSize.y) continue;
            if (world.PointTest(p) != col) continue;
            out = p;
            return true;
        }
    return false;
}

bool Tap(const eng::World& world, const eng::Object* target, eng::InputState& input) {
    eng::Vec2 p;
    if (!FindTapPoint(world, target, p)) return false;
    TapAt(world, p, input);
    return true;
}

void TapAt(const eng::World& world, eng::Vec2 p, eng::InputState& input) {
    input.tap = true;
    input.held = true;
    input.pointer = world.WorldToScreen(p);
}

}  // namespace bot
