/*
 * Replays a recording's calls on paper, without a renderer, to tell which of them cover nearly the
 * whole of the current target. State calls change the tracked target size and blend modes; clears
 * and draws are turned into a share of that target and tallied if the share is large enough. One
 * counter serves the whole recording, because a target or blend mode set in one frame still holds
 * in the next, so frames must be taken in recorded order.
 */
#include "bench/ScreenPasses.h"

#include <algorithm>
#include <limits>

namespace drawbench {

namespace {

// Nine tenths of the target, or more, counts as all of it.
constexpr double kFull = 0.9;

// Starts inside out, so the first point added sets all four edges. With no points the clamped
// width and height come out negative or zero, and the share is 0.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // The share of a w by h target that the box covers.
    double Share(int w, int h) const {
        // Edges are clamped before subtracting, so parts off the target add nothing: x from -20 to
        // 520 on a target 540 wide gives 520, a share of 0.96 at full height.
        double cw = std::clamp(double(x1), 0.0, double(w)) - std::clamp(double(x0), 0.0, double(w));
        double ch = std::clamp(double(y1), 0.0, double(h)) - std::clamp(double(y0), 0.0, double(h));
        return w > 0 && h > 0 && cw > 0 && ch > 0 ? cw * ch / (double(w) * double(h)) : 0.0;
    }
};

// Follows the calls in order: the target and the blend modes they set, and the
// passes they make.
class Counter {
public:
    Counter(const Recording& r, int windowWidth, int windowHeight)
        : r_(r), windowWidth_(windowWidth), windowHeight_(windowHeight), w_(windowWidth), h_(windowHeight) {
        // Each texture's blend mode as it was when first used; the calls change it after.
        for (const TextureImage& t : r.textures) textureBlend_.push_back(int(t.blend));
    }

    // Only the tally is reset here; target size and blend modes carry over.
    Passes Frame(const drawbench::Frame& frame) {
        passes_ = {};
        for (uint32_t i = frame.firstCall; i < frame.firstCall + frame.callCount; ++i) Follow(r_.calls[i]);
        return passes_;
    }

private:
    void Follow(const Call& c) {
        // A negative index means no texture, and then the draw blend mode applies.
        int blend = c.texture >= 0 ? textureBlend_[size_t(c.texture)] : drawBlend_;
        Box box;
        switch (c.op) {
            case Op::SetTarget:
                w_ = c.texture >= 0 ? r_.textures[size_t(c.texture)].width : windowWidth_;
                h_ = c.texture >= 0 ? r_.textures[size_t(c.texture)].height : windowHeight_;
                return;
            case Op::SetDrawBlendMode:
                drawBlend_ = c.mode;
                return;
            case Op::SetTextureBlendMode:
                textureBlend_[size_t(c.texture)] = c.mode;
                return;
            case Op::Clear:
                return Pass(1.0, SDL_BLENDMODE_NONE);
            case Op::Geometry:
                // The bounding box of the vertices is measured, not the triangles' own area.
                for (uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; ++v)
                    box.Add(r_.vertices[v].position.x, r_.vertices[v].position.y);
                return Pass(box.Share(w_, h_), blend);
            case Op::Copy:
                // SDL takes a missing destination as the whole target.
                if (!c.hasDst) return Pass(1.0, blend);
                box.Add(float(c.dst.x), float(c.dst.y));
                box.Add(float(c.dst.x + c.dst.w), float(c.dst.y + c.dst.h));
                return Pass(box.Share(w_, h_), blend);
            case Op::CopyExF:
                if (!c.hasDst) return Pass(1.0, blend);
                box.Add(c.dstF.x, c.dstF.y);
                box.Add(c.dstF.x + c.dstF.w, c.dstF.y + c.dstF.h);
                return Pass(box.Share(w_, h_), blend);
            default:
                return;
        }
    }

    void Pass(double share, int blend) {
        if (share < kFull) return;
        ++passes_.full;
        if (blend != SDL_BLENDMODE_NONE) ++passes_.blended;
    }

    const Recording& r_;
    int windowWidth_, windowHeight_;
    int w_, h_;  // the current target's size
    std::vector<int> textureBlend_;
    int drawBlend_ = SDL_BLENDMODE_NONE;  // SDL's default
    Passes passes_;
};

}  // namespace

std::vector<Passes> CountPasses(const Recording& r, int windowWidth, int windowHeight) {
    Counter counter(r, windowWidth, windowHeight);
    std::vector<Passes> frames;
    for (const Frame& frame : r.frames) frames.push_back(counter.Frame(frame));
    return frames;
}

}  // namespace drawbench
