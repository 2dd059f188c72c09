#include "engine/sdl/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/ArtCache.h"
#include "engine/sdl/ScreenMap.h"

namespace eng::sdl {

namespace {

float Smoothstep(float lo, float hi, float x) {
    float t = Clamp01((x - lo) / (hi - lo));
    return t * t * (3.0f - 2.0f * t);
}

// Quick fade in, long fade out, like motes drifting into and out of the light.
float Fade(const Particles::Particle& p) {
    float u = p.life > 0.0f ? p.age / p.life : 1.0f;
    return Smoothstep(0.0f, 0.2f, u) * (1.0f - Smoothstep(0.55f, 1.0f, u));
}

// The largest size a particle is given, as a factor of the emitter's size.
constexpr float kMaxSizeFactor = 1.3f;

}  // namespace

ParticleRenderer::~ParticleRenderer() { ReleaseTextures(); }

void ParticleRenderer::ReleaseTextures() {
    if (dot_.texture != nullptr) SDL_DestroyTexture(dot_.texture);
    dot_ = {};
}

float ParticleRenderer::Uniform(float lo, float hi) {
    // xorshift32: tiny, fast and entirely ours.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return lo + (hi - lo) * float(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleRenderer::Simulate(Particles& e, Vec2 centre, float dt) {
    auto& live = e.live;
    for (size_t i = 0; i < live.size();) {
        auto& p = live[i];
        p.age += dt;
        if (p.age >= p.life) {
            p = live.back();
            live.pop_back();
            continue;
        }
        p.position = p.position + p.velocity * dt;
        ++i;
    }

    if (e.rate <= 0.0f || e.lifetime <= 0.0f) return;
    e.carry += e.rate * dt;
    // Never more alive than the emitter's steady state allows, whatever the frame time.
    size_t cap = size_t(std::ceil(e.rate * e.lifetime * 1.5f)) + 4;
    while (e.carry >= 1.0f) {
        e.carry -= 1.0f;
        if (live.size() >= cap) continue;
        Particles::Particle p;
        p.position = {centre.x + Uniform(-1.0f, 1.0f) * e.spread.x, centre.y + Uniform(-1.0f, 1.0f) * e.spread.y};
        float speed = e.velocity.Length();
        p.velocity = e.velocity * Uniform(0.7f, 1.3f) + Vec2{Uniform(-0.25f, 0.25f) * speed, 0.0f};
        p.age = 0.0f;
        p.life = e.lifetime * Uniform(0.75f, 1.0f);
        p.size = e.size * Uniform(0.7f, kMaxSizeFactor);
        live.push_back(p);
    }
}

const PictureTexture& ParticleRenderer::Dot() {
    if (dot_.texture != nullptr) return dot_;
    // A white disc whose opacity falls off like a soft glow and reaches zero at the rim.
    constexpr int kSize = 64;
    std::vector<uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (float(x) + 0.5f) / (kSize * 0.5f) - 1.0f;
            float dy = (float(y) + 0.5f) / (kSize * 0.5f) - 1.0f;
            float r2 = dx * dx + dy * dy;
            float a = std::exp(-3.0f * r2) * (1.0f - Smoothstep(0.6f, 1.0f, std::sqrt(r2)));
            pixels[size_t(y) * kSize + x] = (uint32_t(std::lround(Clamp01(a) * 255.0f)) << 24) | 0xFFFFFFu;
        }
    dot_ = MakePictureTexture(renderer_, pixels.data(), kSize, kSize, kSize * 4);
    return dot_;
}

void ParticleRenderer::Draw(const Particles& e, const ScreenMap& map, ArtCache& art, float alpha, Log& log) {
    if (e.live.empty()) return;
    // One texture for the whole emitter, made for its largest particles, so it draws in one call.
    SDL_Texture* texture = nullptr;
    Vec2 extent{1.0f, 1.0f};  // the picture's part of the texture
    Vec2 aspect{1.0f, 1.0f};
    if (e.picture.empty()) {
        texture = Dot().texture;
        extent = dot_.extent;
    } else if (ArtCache::Picture* picture = art.Find(e.picture, log)) {
        Vec2 world = ArtCache::WorldSize(*picture);
        float longest = std::max(world.x, world.y);
        aspect = world * (1.0f / longest);
        ArtCache::Image image = art.Texture(*picture, e.size * kMaxSizeFactor * map.pixelsPerUnit / longest, log);
        texture = image.texture;
        extent = image.extent;
    }
    if (texture == nullptr) return;

    vertices_.clear();
    indices_.clear();
    for (const auto& p : e.live) {
        SDL_Color color = ToSdlColor(e.color, alpha * Fade(p));
        if (color.a == 0) continue;
        Vec2 c = map.worldToScreen.Apply(p.position);
        Vec2 h = aspect * (0.5f * p.size * map.pixelsPerUnit);
        if (!map.Visible(c - h, c + h)) continue;
        int base = int(vertices_.size());
        vertices_.push_back({{c.x - h.x, c.y - h.y}, color, {0.0f, 0.0f}});
        vertices_.push_back({{c.x + h.x, c.y - h.y}, color, {extent.x, 0.0f}});
        vertices_.push_back({{c.x + h.x, c.y + h.y}, color, {extent.x, extent.y}});
        vertices_.push_back({{c.x - h.x, c.y + h.y}, color, {0.0f, extent.y}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
}

}  // namespace eng::sdl
