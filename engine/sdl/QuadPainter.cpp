#include "engine/sdl/QuadPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/AlphaTiles.h"

namespace eng::sdl {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

QuadPainter::QuadPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    unblended_ = software_;
}

bool QuadPainter::OpaqueWhereDrawn(const Quad& q, SDL_Color color, const TexturePixels& pixels) const {
    if (color.a != 255) return false;
    if (pixels.opaque) return true;
    if (pixels.tiles == nullptr || !q.Upright()) return false;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    Vec2 lo, hi;
    q.Bounds(lo, hi);
    float x0 = std::max(lo.x, 0.0f), x1 = std::min(hi.x, float(view.w));
    float y0 = std::max(lo.y, 0.0f), y1 = std::min(hi.y, float(view.h));
    float across = q.corner[1].x - q.corner[0].x, down = q.corner[3].y - q.corner[0].y;
    if (!(x1 > x0 && y1 > y0) || std::fabs(across) < 1e-3f || std::fabs(down) < 1e-3f) return false;
    // The part of the texture under that rectangle, in its pixels.
    float u0 = (x0 - q.corner[0].x) / across * float(pixels.width), u1 = (x1 - q.corner[0].x) / across * float(pixels.width);
    float v0 = (y0 - q.corner[0].y) / down * float(pixels.height), v1 = (y1 - q.corner[0].y) / down * float(pixels.height);
    // Linear filtering reads the pixels beside each sample point too: one more
    // on each side, and one for rounding.
    return pixels.tiles->Opaque(int(std::floor(std::min(u0, u1))) - 2, int(std::floor(std::min(v0, v1))) - 2,
                                int(std::ceil(std::max(u0, u1))) + 1, int(std::ceil(std::max(v0, v1))) + 1);
}

void QuadPainter::Draw(SDL_Texture* texture, const Quad& q, SDL_Color color, const TexturePixels& pixels) const {
    if (pixels.opaque || pixels.tiles != nullptr) {
        SDL_BlendMode wanted = unblended_ && OpaqueWhereDrawn(q, color, pixels) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // Most such textures are drawn one way frame after frame: set only a change.
        SDL_BlendMode now = SDL_BLENDMODE_INVALID;
        if (SDL_GetTextureBlendMode(texture, &now) != 0 || now != wanted) SDL_SetTextureBlendMode(texture, wanted);
    }
    // Upright quads the software renderer already copies as rectangles, with filtering.
    bool upright = q.Upright() && q.corner[1].x > q.corner[0].x && q.corner[3].y > q.corner[0].y;
    if (software_ && !upright && DrawRotated(texture, q, color)) return;
    const float u[4] = {0.0f, pixels.extent.x, pixels.extent.x, 0.0f};
    const float v[4] = {0.0f, 0.0f, pixels.extent.y, pixels.extent.y};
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
