/*
 * Turns the camera's visible area into a matrix from world units to view pixels, and works on the
 * quads that such matrices produce. MapRect places a rectangle's corners through a matrix;
 * SnapToPixels then uses the quad's Bounds and Upright to decide whether it may be moved.
 */
#include "engine/sdl/ScreenMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Components.h"
#include "engine/core/Object.h"
#include "engine/core/ViewArea.h"

namespace eng::sdl {

ScreenMap MakeScreenMap(const Camera* cam, Vec2 viewSize) {
    ScreenMap map;
    ViewArea area = VisibleArea(cam, viewSize);
    map.centre = area.centre;
    map.size = viewSize;
    map.pixelsPerUnit = viewSize.y / (2.0f * area.half.y);
    float k = map.pixelsPerUnit;
    // With a view of 800 x 600, a half height of 5 and centre (2, 1), k is 60 and the offsets are
    // 280 and 360, so the centre lands on (400, 300).
    map.worldToScreen = {k, 0.0f, 0.0f, -k, viewSize.x * 0.5f - map.centre.x * k, viewSize.y * 0.5f + map.centre.y * k};
    return map;
}

float AxisScale(const Affine& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

SDL_Color ToSdlColor(Color c, float alpha) {
    auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(Clamp01(c.a) * alpha)};
}

void Quad::Bounds(Vec2& lo, Vec2& hi) const {
    lo = hi = corner[0];
    for (const Vec2& p : corner) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
}

Quad MapRect(const Affine& m, float x0, float y0, float x1, float y1) {
    return {{m.Apply({x0, y1}), m.Apply({x1, y1}), m.Apply({x1, y0}), m.Apply({x0, y0})}};
}

bool Quad::Upright() const {
    // Testing the top and left edges is enough for MapRect's quads, whose opposite edges are
    // parallel.
    return std::fabs(corner[0].y - corner[1].y) < 1e-3f && std::fabs(corner[0].x - corner[3].x) < 1e-3f;
}

void SnapToPixels(Quad& q, int width, int height) {
    Vec2 lo, hi;
    q.Bounds(lo, hi);
    bool upright = q.Upright();
    bool unscaled = std::fabs((hi.x - lo.x) - float(width)) < 0.75f && std::fabs((hi.y - lo.y) - float(height)) < 0.75f;
    if (!upright || !unscaled) return;
    // Each corner keeps its side, so a mirrored quad stays mirrored.
    Vec2 mid = (lo + hi) * 0.5f;
    // A 64 pixel wide texture spanning 10.4 to 74.2 ends up spanning 10 to 74.
    float left = std::round(lo.x), top = std::round(lo.y);
    for (Vec2& c : q.corner) {
        c.x = c.x < mid.x ? left : left + float(width);
        c.y = c.y < mid.y ? top : top + float(height);
    }
}

}  // namespace eng::sdl
