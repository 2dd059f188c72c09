#include "engine/sdl/SpritePlacer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Components.h"
#include "engine/sdl/DrawList.h"

namespace eng::sdl {

namespace {

// Compared as bytes: nothing but floats, so no padding.
static_assert(sizeof(float) * 22 == sizeof(Affine) * 2 + sizeof(Vec2) * 2 + sizeof(Color) + sizeof(float) * 2);

}  // namespace

void SpritePlacer::FollowSlots(const std::vector<int>& slotsBefore) {
    std::vector<Kept> before = std::move(kept_);
    kept_.assign(slotsBefore.size(), Kept{});
    for (size_t slot = 0; slot < slotsBefore.size(); ++slot)
        if (int was = slotsBefore[slot]; was >= 0 && size_t(was) < before.size())
            kept_[slot] = std::move(before[size_t(was)]);
}

const SpriteQuad* SpritePlacer::Place(const DrawItem& item, const ScreenMap& map, Log& log) {
    if (size_t(item.slot) >= kept_.size()) kept_.resize(size_t(item.slot) + 1);
    Kept& kept = kept_[size_t(item.slot)];
    const auto& sprite = static_cast<const Sprite&>(*item.component);
    Inputs now{item.matrix, map.worldToScreen, map.size, sprite.color, item.alpha, sprite.offset, sprite.detail};
    if (!kept.valid || kept.artVersion != art_.version() || std::memcmp(&kept.inputs, &now, sizeof now) != 0 ||
        kept.picture != sprite.picture) {
        kept.inputs = now;
        kept.picture = sprite.picture;
        kept.raster = nullptr;
        PlaceAfresh(item, map, log, kept);
        // Placing may have made a raster, and with it moved the cache's version.
        kept.artVersion = art_.version();
        kept.valid = true;
    } else if (kept.raster != nullptr) {
        art_.Redrawn(*kept.raster);
    }
    return kept.raster != nullptr ? &kept.placed : nullptr;
}

void SpritePlacer::PlaceAfresh(const DrawItem& item, const ScreenMap& map, Log& log, Kept& kept) {
    const auto& sprite = static_cast<const Sprite&>(*item.component);
    if (sprite.picture.empty()) return;
    SDL_Color color = ToSdlColor(sprite.color, item.alpha);
    if (color.a == 0) return;
    ArtCache::Picture* picture = art_.Find(sprite.picture, log);
    if (picture == nullptr) return;

    Affine toScreen = map.worldToScreen * item.matrix;
    Vec2 half = ArtCache::WorldSize(*picture) * 0.5f;
    Vec2 o = sprite.offset;
    Quad quad = MapRect(toScreen, o.x - half.x, o.y - half.y, o.x + half.x, o.y + half.y);
    Vec2 lo, hi;
    quad.Bounds(lo, hi);
    if (!map.Visible(lo, hi)) return;

    float detail = std::clamp(sprite.detail, 0.1f, 1.0f);
    ArtCache::Image image = art_.Texture(*picture, AxisScale(toScreen) * detail, log);
    if (image.texture == nullptr) return;
    SnapToPixels(quad, image.width, image.height);
    kept.raster = image.raster;
    kept.placed = {image.texture, quad, color, image.opaque};
}

}  // namespace eng::sdl
