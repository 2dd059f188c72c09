#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

constexpr int kGrid = 12;  // vignette cells per side

SDL_Color Pond(float darkness) {
    // From the pond's deep teal at the centre to nearly black at the corners.
    auto mix = [&](float a, float b) { return Uint8(std::lround(a + (b - a) * darkness)); };
    return {mix(17.0f, 5.0f), mix(40.0f, 13.0f), mix(44.0f, 16.0f), 255};
}

}  // namespace

void Letterbox::Draw(SDL_Renderer* renderer, int w, int h, const ViewRect& view) {
    if (view.w >= w && view.h >= h) return;
    if (w != width_ || h != height_ || !(view == view_)) Build(w, h, view);
    // The vignette is opaque and covers the whole output: nothing under it needs
    // clearing, nor blending with. The view's shadow is blended over it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), shadowFirst_, indices_.data(), shadowIndex_);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), int(vertices_.size()), indices_.data() + shadowIndex_,
                       int(indices_.size()) - shadowIndex_);
}

void Letterbox::Build(int w, int h, const ViewRect& view) {
    width_ = w;
    height_ = h;
    view_ = view;
    vertices_.clear();
    indices_.clear();
    auto quad = [&](int a, int b, int c, int d) {
        for (int i : {a, b, c, a, c, d}) indices_.push_back(i);
    };

    // Vignette: a grid whose colour darkens with the distance from the centre.
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i) {
            float u = float(i) / kGrid, v = float(j) / kGrid;
            float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) / 0.7071f;
            float t = std::clamp((r - 0.25f) / 0.75f, 0.0f, 1.0f);
            vertices_.push_back({{u * float(w), v * float(h)}, Pond(t * t * (3.0f - 2.0f * t)), {0.0f, 0.0f}});
        }
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            int a = j * (kGrid + 1) + i;
            quad(a, a + 1, a + kGrid + 2, a + kGrid + 1);
        }

    // The view's shadow: a ring from its edge outwards, fading to nothing.
    float spread = std::max(6.0f, 0.025f * float(std::max(view.w, view.h)));
    float x0 = float(view.x), y0 = float(view.y), x1 = float(view.x + view.w), y1 = float(view.y + view.h);
    int first = int(vertices_.size());
    shadowFirst_ = first;
    shadowIndex_ = int(indices_.size());
    SDL_Color dark{0, 0, 0, 110}, clear{0, 0, 0, 0};
    for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
        vertices_.push_back({{x, y}, dark, {0.0f, 0.0f}});
    for (auto [x, y] : {std::pair{x0 - spread, y0 - spread}, std::pair{x1 + spread, y0 - spread},
                        std::pair{x1 + spread, y1 + spread}, std::pair{x0 - spread, y1 + spread}})
        vertices_.push_back({{x, y}, clear, {0.0f, 0.0f}});
    for (int k = 0; k < 4; ++k) {
        int n = (k + 1) % 4;
        quad(first + k, first + 4 + k, first + 4 + n, first + n);
    }
}

}  // namespace eng::sdl
