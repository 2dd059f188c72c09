#pragma once
// Particle emitters: simulated here with the world's frame time and drawn as
// soft dots or as a picture.
//
// The emitters draw from their own random source, not the world's, so drawing
// (or not drawing, headless) never changes what the game's random numbers are.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Components.h"
#include "engine/sdl/PictureTexture.h"

namespace eng {
class Log;
}

namespace eng::sdl {

class ArtCache;
struct ScreenMap;

class ParticleRenderer {
public:
    explicit ParticleRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Ages and moves the live particles by dt seconds and emits new ones at the
    // emitter's rate inside its spread box around `centre` (world units).
    void Simulate(Particles& particles, Vec2 centre, float dt);
    // Draws the live particles, fading each in and out over its life.
    void Draw(const Particles& particles, const ScreenMap& map, ArtCache& art, float alpha, Log& log);
    // Drops the soft-dot texture (the renderer lost it); it is made again when needed.
    void ReleaseTextures();

private:
    float Uniform(float lo, float hi);
    const PictureTexture& Dot();

    SDL_Renderer* renderer_;
    PictureTexture dot_;  // owned; none until the first emitter without a picture draws
    uint32_t random_ = 0x9E3779B9u;
    std::vector<SDL_Vertex> vertices_;  // kept between frames
    std::vector<int> indices_;
};

}  // namespace eng::sdl
