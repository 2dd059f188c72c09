#pragma once
// Trails: the renderer records where each trail's object was drawn, and draws
// the recorded path as a ribbon that narrows and fades with age.
#include <vector>

#include <SDL.h>

#include "engine/core/Components.h"

namespace eng::sdl {

struct ScreenMap;

// Adds this frame's point and drops points older than trail.time. A trail whose
// last point is older than the previous drawn frame was hidden (its object or
// the trail itself inactive) and starts afresh, so it never streaks from where
// the object vanished to where it reappears.
void RecordTrail(Trail& trail, Vec2 position, double now, double previousDraw);

class TrailRenderer {
public:
    // Newest point at the start of the ribbon: startWidth/startColor there, endWidth/endColor
    // at the age of trail.time. The ribbon's edges fade over one pixel, for smooth sides.
    void Draw(SDL_Renderer* renderer, const Trail& trail, const ScreenMap& map, double now, float alpha);

private:
    std::vector<SDL_Vertex> vertices_;  // kept between frames, as large as the longest trail needed
    std::vector<int> indices_;
};

}  // namespace eng::sdl
