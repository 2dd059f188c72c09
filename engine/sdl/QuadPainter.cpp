#include "engine/sdl/QuadPainter.h"

#include <cmath>

namespace eng::sdl {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

QuadPainter::QuadPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void QuadPainter::Draw(SDL_Texture* texture, const Quad& q, SDL_Color color, bool opaque, Vec2 extent) const {
    if (opaque) SDL_SetTextureBlendMode(texture, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Upright quads the software renderer already copies as rectangles, with filtering.
    bool upright = std::fabs(q.corner[0].y - q.corner[1].y) < 1e-3f && std::fabs(q.corner[0].x - q.corner[3].x) < 1e-3f &&
                   q.corner[1].x > q.corner[0].x && q.corner[3].y > q.corner[0].y;
    if (software_ && !upright && DrawRotated(texture, q, color)) return;
    const float u[4] = {0.0f, extent.x, extent.x, 0.0f};
    const float v[4] = {0.0f, 0.0f, extent.y, extent.y};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{q.corner[i].x, q.corner[i].y}, color, {u[i], v[i]}};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

bool QuadPainter::DrawRotated(SDL_Texture* texture, const Quad& q, SDL_Color color) const {
    Vec2 across = q.corner[1] - q.corner[0];  // the texture's x axis on screen
    Vec2 down = q.corner[3] - q.corner[0];    // its y axis
    float w = across.Length(), h = down.Length();
    if (w < 1e-3f || h < 1e-3f || std::fabs(Dot(across, down)) > 1e-3f * w * h) return false;
    // A mirrored quad is a horizontally flipped copy turned half a turn further.
    bool mirrored = Cross(across, down) < 0.0f;
    float degrees = Degrees(std::atan2(across.y, across.x)) - (mirrored ? 180.0f : 0.0f);
    Vec2 centre = (q.corner[0] + q.corner[2]) * 0.5f;
    SDL_FRect place{centre.x - 0.5f * w, centre.y - 0.5f * h, w, h};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(renderer_, texture, nullptr, &place, double(degrees), nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

}  // namespace eng::sdl
