#include "engine/sdl/Trails.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/sdl/ScreenMap.h"

namespace eng::sdl {

void RecordTrail(Trail& trail, Vec2 position, double now, double previousDraw) {
    auto& points = trail.points;
    if (!points.empty() && points.back().time < previousDraw) points.clear();
    // Drawn twice at one world time: the newest point moves instead of doubling.
    if (!points.empty() && points.back().time == now) points.pop_back();
    auto expired = std::find_if(points.begin(), points.end(), [&](const Trail::Point& p) { return now - p.time <= trail.time; });
    points.erase(points.begin(), expired);
    points.push_back({position, now});
}

void TrailRenderer::Draw(SDL_Renderer* renderer, const Trail& trail, const ScreenMap& map, double now, float alpha) {
    const auto& points = trail.points;
    if (points.size() < 2 || trail.time <= 0.0f) return;
    // Room for every point; the ones kept are written in place, four vertices
    // and the three quads back to the one before each.
    if (vertices_.size() < points.size() * 4) vertices_.resize(points.size() * 4);
    if (indices_.size() < points.size() * 18) indices_.resize(points.size() * 18);
    SDL_Vertex* vertex = vertices_.data();
    int* index = indices_.data();

    // Newest first; points closer than half a pixel to the last kept one add nothing.
    // Each point goes to the screen once: as the one behind, then as the one drawn.
    Vec2 last{};
    Vec2 tangent{0.0f, -1.0f};
    int kept = 0;
    Vec2 behind = map.worldToScreen.Apply(points.back().position);
    for (size_t n = points.size(); n-- > 0;) {
        Vec2 p = behind;
        bool oldest = n == 0;
        if (!oldest) behind = map.worldToScreen.Apply(points[n - 1].position);
        if (kept > 0 && (p - last).Length() < 0.5f && !oldest) continue;
        // The tangent follows the path through the neighbours on both sides.
        Vec2 ahead = kept > 0 ? last : p;
        Vec2 d = ahead - behind;
        float len = d.Length();
        if (len > 1e-3f) tangent = d * (1.0f / len);
        Vec2 normal{-tangent.y, tangent.x};

        float age = Clamp01(float(now - points[n].time) / trail.time);
        float half = 0.5f * Lerp(trail.startWidth, trail.endWidth, age) * map.pixelsPerUnit;
        SDL_Color core = ToSdlColor(Lerp(trail.startColor, trail.endColor, age), alpha * std::min(1.0f, 2.0f * half));
        SDL_Color edge = core;
        edge.a = 0;
        float inner = std::max(half - 0.5f, 0.0f);
        float outer = half + 0.5f;
        for (auto [offset, color] : {std::pair{outer, edge}, std::pair{inner, core}, std::pair{-inner, core},
                                     std::pair{-outer, edge}}) {
            Vec2 v = p + normal * offset;
            *vertex++ = {{v.x, v.y}, color, {0.0f, 0.0f}};
        }
        if (kept > 0) {
            int b = (kept - 1) * 4, c = kept * 4;
            for (int s = 0; s < 3; ++s)
                for (int i : {b + s, b + s + 1, c + s + 1, b + s, c + s + 1, c + s}) *index++ = i;
        }
        last = p;
        ++kept;
    }
    if (kept < 2) return;
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), kept * 4, indices_.data(), (kept - 1) * 18);
}

}  // namespace eng::sdl
