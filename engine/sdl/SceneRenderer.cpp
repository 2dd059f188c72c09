#include "engine/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Components.h"
#include "engine/core/World.h"
#include "engine/sdl/ArtCache.h"
#include "engine/sdl/ScreenMap.h"
#include "engine/sdl/TextCache.h"

namespace eng::sdl {

namespace {

// Below this many pixels per em text is not legible, so it is not drawn.
constexpr float kSmallestText = 2.0f;

// Light text gets a soft dark shadow, for reading on bright water; dark text needs none.
bool WantsShadow(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.45f; }

// An upright quad that reaches every pixel of the view.
bool CoversView(const Quad& q, Vec2 viewSize) {
    Vec2 lo, hi;
    q.Bounds(lo, hi);
    return q.Upright() && lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= viewSize.x && hi.y >= viewSize.y;
}

// Asks the processor for a drawable's fields a few drawables ahead of drawing
// it: the components lie all over the heap, and most of a kept sprite's drawing
// is reading them. A trail's newest points are asked for once its own fields
// are in, nearer its turn.
void Prefetch(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Sprite: {
            const auto& sprite = static_cast<const Sprite&>(*item.component);
            __builtin_prefetch(&sprite.picture);
            __builtin_prefetch(&sprite.detail);
            break;
        }
        case DrawKind::Text: {
            const auto& label = static_cast<const TextLabel&>(*item.component);
            __builtin_prefetch(&label.text);
            __builtin_prefetch(&label.wrapWidth);
            break;
        }
        case DrawKind::Trail:
            __builtin_prefetch(&static_cast<const Trail&>(*item.component).points);
            break;
        case DrawKind::Particles:
            break;
    }
}
void PrefetchTrailPoints(const DrawItem& item) {
    if (item.kind != DrawKind::Trail) return;
    const auto& points = static_cast<const Trail&>(*item.component).points;
    if (!points.empty()) __builtin_prefetch(&points.back());
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, ArtCache& art, TextCache& text)
    : renderer_(renderer), art_(art), text_(text), quads_(renderer), sprites_(art), particles_(renderer) {}

SceneRenderer::~SceneRenderer() { ReleaseTextures(); }

void SceneRenderer::ReleaseTextures() {
    particles_.ReleaseTextures();
    if (white_ != nullptr) SDL_DestroyTexture(white_);
    white_ = nullptr;
}

void SceneRenderer::Draw(World& world, Vec2 viewSize) {
    Camera* cam = world.mainCamera();
    ScreenMap map = MakeScreenMap(cam, viewSize);
    list_.Build(world);
    if (list_.sorts() != sorts_) {
        sorts_ = list_.sorts();
        sprites_.FollowSlots(list_.slotsBefore());
    }
    const std::vector<DrawItem>& items = list_.items();

    // A backdrop over the whole view that is opaque wherever it is seen hides
    // the background colour: the view is cleared only when something could show through.
    size_t first = 0;
    const SpriteQuad* backdrop = nullptr;
    if (!items.empty() && items[0].kind == DrawKind::Sprite && !items[0].clipped)
        backdrop = sprites_.Place(items[0], map, world.log());
    if (backdrop != nullptr && CoversView(backdrop->quad, viewSize) &&
        quads_.OpaqueWhereDrawn(backdrop->quad, backdrop->color, backdrop->pixels)) {
        quads_.Draw(backdrop->texture, backdrop->quad, backdrop->color, backdrop->pixels);
        first = 1;
    } else {
        SDL_Color bg = ToSdlColor(cam != nullptr ? cam->background : Camera{}.background);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // Particles advance once per world frame, however often the frame is drawn.
    bool advance = world.frameCount() != simulatedFrame_;
    simulatedFrame_ = world.frameCount();
    double now = world.time();

    const ClipBox* clip = nullptr;  // the clip the renderer is set to; none
    constexpr size_t kAhead = 4;
    for (size_t i = first; i < items.size(); ++i) {
        if (i + kAhead < items.size()) Prefetch(items[i + kAhead]);
        if (i + 1 < items.size()) PrefetchTrailPoints(items[i + 1]);
        const DrawItem& item = items[i];
        if (item.clipped ? clip == nullptr || !(*clip == item.clip) : clip != nullptr) {
            clip = item.clipped ? &item.clip : nullptr;
            SetClip(clip, map);
        }
        switch (item.kind) {
            case DrawKind::Sprite:
                DrawSprite(item, map, world.log());
                break;
            case DrawKind::Text:
                DrawText(item, map, world.log());
                break;
            case DrawKind::Trail: {
                auto& trail = static_cast<Trail&>(*item.component);
                RecordTrail(trail, {item.matrix.tx, item.matrix.ty}, now, previousDraw_);
                trails_.Draw(renderer_, trail, map, now, item.alpha);
                break;
            }
            case DrawKind::Particles: {
                auto& emitter = static_cast<Particles&>(*item.component);
                Vec2 centre = emitter.followView ? map.centre : Vec2{item.matrix.tx, item.matrix.ty};
                if (advance) particles_.Simulate(emitter, centre, world.dt());
                particles_.Draw(emitter, map, art_, item.alpha, world.log());
                break;
            }
        }
    }
    if (clip != nullptr) SetClip(nullptr, map);
    DrawFade(world, viewSize);
    previousDraw_ = now;
}

// A scene that has just come in is still covered by its fade (see SceneFade.h).
// The cover is a white texture tinted with the fade's colour: the pixels of a
// plain fill, drawn with the code the graphics driver already has for the art.
// A fill needs code of its own, which took a software driver 80 ms to make on a
// first launch, whose first frame is under the fade.
void SceneRenderer::DrawFade(const World& world, Vec2 viewSize) {
    float fade = world.sceneFade.Alpha();
    if (!(fade > 0.0f)) return;
    if (white_ == nullptr) {
        constexpr int kSide = 3;
        const std::vector<uint32_t> pixels(kSide * kSide, 0xffffffffu);
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        if (white_ == nullptr) return;
        SDL_UpdateTexture(white_, nullptr, pixels.data(), kSide * 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(white_, SDL_ScaleModeLinear);
    }
    Quad view{{Vec2{0.0f, 0.0f}, Vec2{viewSize.x, 0.0f}, viewSize, Vec2{0.0f, viewSize.y}}};
    quads_.Draw(white_, view, ToSdlColor(world.sceneFade.colour, fade));
}

void SceneRenderer::SetClip(const ClipBox* clip, const ScreenMap& map) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // World y points up, the screen's down: the box's top-left is (lo.x, hi.y).
    Vec2 a = map.worldToScreen.Apply({clip->lo.x, clip->hi.y});
    Vec2 b = map.worldToScreen.Apply({clip->hi.x, clip->lo.y});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    // An empty rectangle would turn clipping off in SDL; one pixel off screen clips everything.
    SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SceneRenderer::DrawSprite(const DrawItem& item, const ScreenMap& map, Log& log) {
    if (const SpriteQuad* s = sprites_.Place(item, map, log)) quads_.Draw(s->texture, s->quad, s->color, s->pixels);
}

void SceneRenderer::DrawText(const DrawItem& item, const ScreenMap& map, Log& log) {
    const auto& label = static_cast<const TextLabel&>(*item.component);
    if (label.text.empty() || label.fontSize <= 0.0f) return;
    SDL_Color color = ToSdlColor(label.color, item.alpha);
    if (color.a == 0) return;

    Affine toScreen = map.worldToScreen * item.matrix;
    float em = label.fontSize * 0.01f;  // world units in the object's frame
    float emPixels = em * AxisScale(toScreen);
    if (emPixels < kSmallestText) return;
    int pixelSize = int(std::lround(std::min(emPixels, 512.0f)));
    TextAlign align = item.align;
    int wrapPixels = label.wrapWidth > 0.0f ? int(label.wrapWidth / em * float(pixelSize)) : 0;
    TextCache::Image image = text_.Get(label.text, pixelSize, label.bold, align, log, wrapPixels);
    if (image.texture == nullptr) return;

    // The block in the object's frame: one em is pixelSize texture pixels.
    float w = float(image.width) * em / float(pixelSize);
    float h = float(image.height) * em / float(pixelSize);
    float x0 = align == TextAlign::Left ? 0.0f : align == TextAlign::Right ? -w : -0.5f * w;
    Quad quad = MapRect(toScreen, x0, -0.5f * h, x0 + w, 0.5f * h);
    Vec2 lo, hi;
    quad.Bounds(lo, hi);
    if (!map.Visible(lo, hi)) return;
    SnapToPixels(quad, image.width, image.height);

    if (WantsShadow(label.color)) {
        // Three faint copies a little below and to the sides read as one soft shadow.
        float drop = std::max(1.0f, 0.05f * float(pixelSize));
        SDL_Color shade{0, 12, 16, Uint8(float(color.a) * 0.22f)};
        for (float dx : {-0.5f * drop, 0.0f, 0.5f * drop}) {
            Quad shadow = quad;
            for (Vec2& c : shadow.corner) c = c + Vec2{dx, drop};
            quads_.Draw(image.texture, shadow, shade, {.extent = image.extent});
        }
    }
    quads_.Draw(image.texture, quad, color, {.extent = image.extent});
}

}  // namespace eng::sdl
