#pragma once
// Draws the world into the game view: the camera's background, then every
// drawable in draw order (see DrawList.h).
//
// Sprites and text are textured quads whose corners go through the object's
// posed world matrix, so rotation, scale and mirroring by negative scale need
// no special cases; their textures are made at the size they cover on screen.
#include <cstdint>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/ParticleRenderer.h"
#include "engine/sdl/QuadPainter.h"
#include "engine/sdl/SpritePlacer.h"
#include "engine/sdl/Trails.h"

namespace eng {
class Log;
class World;
}  // namespace eng

namespace eng::sdl {

class ArtCache;
class TextCache;
struct ScreenMap;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, ArtCache& art, TextCache& text);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    // Draws into the renderer's current target, which is viewSize pixels.
    void Draw(World& world, Vec2 viewSize);
    void ReleaseTextures();
    // Opaque pixels are drawn without blending from now on (see QuadPainter.h).
    void UseUnblended() { quads_.UseUnblended(); }

private:
    void DrawSprite(const DrawItem& item, const ScreenMap& map, Log& log);
    void DrawText(const DrawItem& item, const ScreenMap& map, Log& log);
    // Limits what follows to the clip's rectangle on screen, or lifts the limit (nullptr).
    void SetClip(const ClipBox* clip, const ScreenMap& map);
    // Covers the view with the colour of a scene change's fade, while it lasts.
    void DrawFade(const World& world, Vec2 viewSize);

    SDL_Renderer* renderer_;
    ArtCache& art_;
    TextCache& text_;
    QuadPainter quads_;
    DrawList list_;
    uint64_t sorts_ = 0;  // the list's sorts that sprites_ has followed
    SpritePlacer sprites_;
    TrailRenderer trails_;
    ParticleRenderer particles_;
    SDL_Texture* white_ = nullptr;   // three white pixels square, for the fade; made at its first use
    double previousDraw_ = -1.0;     // world time of the previous draw, for the trails
    int64_t simulatedFrame_ = -1;    // world frame the particles last advanced in
};

}  // namespace eng::sdl
