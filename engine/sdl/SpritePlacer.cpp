/*
 * Works out the texture, screen quad and colour for each sprite, and keeps the result per draw
 * slot so that an unchanged sprite costs only a comparison. Place compares the sprite's inputs and
 * the art cache's version with what the slot holds, and calls PlaceAfresh when they differ.
 * FollowSlots must run when the slots are reordered, so that kept results move with their sprites.
 */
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

// Each entry gives a slot's former index: {2, -1, 0} moves old slot 2 to 0, leaves slot 1 blank to
// be placed afresh, and moves old slot 0 to 2.
void SpritePlacer::FollowSlots(const std::vector<int>& slotsBefore) {
    std::vector<Kept> before = std::move(kept_);
    kept_.assign(slotsBefore.size(), Kept{});
    for (size_t slot = 0; slot < slotsBefore.size(); ++slot)
        if (int was = slotsBefore[slot]; was >= 0 && size_t(was) < before.size())
            kept_[slot] = std::move(before[size_t(was)]);
}

// The result points into kept_, which may be reallocated for a higher slot, so use it before the
// next Place or FollowSlots.
const SpriteQuad* SpritePlacer::Place(const DrawItem& item, const ScreenMap& map, Log& log) {
    if (size_t(item.slot) >= kept_.size()) kept_.resize(size_t(item.slot) + 1);
    Kept& kept = kept_[size_t(item.slot)];
    const auto& sprite = static_cast<const Sprite&>(*item.component);
    Inputs now{item.matrix, map.worldToScreen, map.size, sprite.color, item.alpha, sprite.offset, sprite.detail};
    bool samePicture = kept.picture == sprite.picture;
    if (kept.valid && samePicture && kept.artVersion == art_.version() &&
        std::memcmp(&kept.inputs, &now, sizeof now) == 0) {
        // A decision not to draw is kept as well, so a hidden sprite returns here without being
        // worked out again.
        if (!kept.drawn) return nullptr;
        art_.Redrawn(*kept.image.raster);
        return &kept.placed;
    }
    if (!samePicture) {
        // Another picture has taken the slot: its art must be looked up again, and the old raster
        // must not be reused.
        kept.picture = sprite.picture;
        kept.looked = false;
        kept.image = {};
    }
    kept.inputs = now;
    kept.drawn = PlaceAfresh(item, map, log, kept);
    // Placing may have made a raster, and with it moved the cache's version.
    kept.artVersion = art_.version();
    kept.valid = true;
    return kept.drawn ? &kept.placed : nullptr;
}

bool SpritePlacer::PlaceAfresh(const DrawItem& item, const ScreenMap& map, Log& log, Kept& kept) {
    const auto& sprite = static_cast<const Sprite&>(*item.component);
    if (sprite.picture.empty()) return false;
    SDL_Color color = ToSdlColor(sprite.color, item.alpha);
    if (color.a == 0) return false;
    // A name finds the same picture for as long as the cache lives.
    if (!kept.looked) {
        kept.art = art_.Find(sprite.picture, log);
        // Set even when nothing was found, so a missing picture is not searched for on every draw.
        kept.looked = true;
    }
    if (kept.art == nullptr) return false;

    Affine toScreen = map.worldToScreen * item.matrix;
    Vec2 half = ArtCache::WorldSize(*kept.art) * 0.5f;
    Vec2 o = sprite.offset;
    Quad quad = MapRect(toScreen, o.x - half.x, o.y - half.y, o.x + half.x, o.y + half.y);
    Vec2 lo, hi;
    quad.Bounds(lo, hi);
    // Leaving before Texture is called means that no raster is asked for while the sprite is out
    // of view.
    if (!map.Visible(lo, hi)) return false;

    // The same size asked of the same rasters gets the same one.
    float pixelsPerUnit = AxisScale(toScreen) * std::clamp(sprite.detail, 0.1f, 1.0f);
    // A sprite that only moves fails the comparison in Place but keeps its raster here. Detail
    // lowers the size asked for: a scale of 120 at detail 0.5 asks for 60 pixels per unit.
    if (kept.image.raster != nullptr && kept.imageVersion == art_.version() && pixelsPerUnit == kept.pixelsPerUnit) {
        art_.Redrawn(*kept.image.raster);
    } else {
        kept.image = art_.Texture(*kept.art, pixelsPerUnit, log);
        kept.pixelsPerUnit = pixelsPerUnit;
        // Read after Texture, which may itself change the version.
        kept.imageVersion = art_.version();
    }
    const ArtCache::Image& image = kept.image;
    if (image.texture == nullptr) return false;
    SnapToPixels(quad, image.width, image.height);
    kept.placed = {image.texture, quad, color, {image.width, image.height, image.opaque, image.tiles, image.extent}};
    return true;
}

}  // namespace eng::sdl
