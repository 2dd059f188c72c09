/*
 * Answers whether a sound counts as playing and whether colliders touch in world space.
 * Collider::Shape turns a box into world corners, or a circle into centre and radius, and adds
 * bounds; ColliderShape::Overlaps then picks the test for the pair of kinds. A shape is a
 * snapshot, so it has to be taken again after its object moves. Starting and stopping sounds is
 * handed to the world.
 */
#include "engine/core/Components.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Sound.h"
#include "engine/core/World.h"

namespace eng {


// ---------------------------------------------------------------- audio

void AudioSource::Play() { world().StartSound(*this, 0.0); }
void AudioSource::PlayDelayed(double seconds) { world().StartSound(*this, seconds); }
void AudioSource::Stop() { world().StopSound(*this); }

bool AudioSource::isPlaying() const {
    // A negative start time means not playing. Looping is settled before the length is looked at,
    // since a loop has no end to compare with.
    if (startTime < 0.0) return false;
    double now = world().time();
    if (loop) return true;
    // A delayed sound counts as playing from the moment of the call, as it is scheduled.
    return now < startTime + length;
}

// ---------------------------------------------------------------- collider geometry

namespace {

using Quad = std::array<Vec2, 4>;

// The corners go round the box in order, so neighbours in the array share an edge; the edge loops
// below rely on that.
Quad BoxCorners(const Collider& c) {
    Affine m = c.object().WorldMatrix();
    Vec2 h = c.size * 0.5f;
    Vec2 o = c.offset;
    return {m.Apply({o.x - h.x, o.y - h.y}), m.Apply({o.x + h.x, o.y - h.y}), m.Apply({o.x + h.x, o.y + h.y}),
            m.Apply({o.x - h.x, o.y + h.y})};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// A point exactly on an edge gives a zero cross product, sets neither flag and so counts as
// inside.
bool QuadContains(const Quad& q, Vec2 p) {
    // Inside when on the same side of all four edges (either winding).
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
    }
    return !(pos && neg);
}

// Clamping t keeps the nearest point on the segment: for p (5,4), a (0,0), b (2,0), t is 10/4, cut
// to 1, and the distance is 5 from b. A zero-length edge takes t = 0 instead of dividing by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = Dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

bool CircleQuad(Vec2 c, float r, const Quad& q) {
    // A small circle well inside the box is further than r from every edge, so the edge tests
    // alone would miss it.
    if (QuadContains(q, c)) return true;
    for (int i = 0; i < 4; ++i)
        if (SegmentDistance(c, q[i], q[(i + 1) % 4]) < r) return true;
    return false;
}

bool Separated(const Quad& a, const Quad& b, Vec2 axis) {
    float amin = Dot(a[0], axis), amax = amin, bmin = Dot(b[0], axis), bmax = bmin;
    for (int i = 1; i < 4; ++i) {
        amin = std::min(amin, Dot(a[i], axis));
        amax = std::max(amax, Dot(a[i], axis));
        bmin = std::min(bmin, Dot(b[i], axis));
        bmax = std::max(bmax, Dot(b[i], axis));
    }
    return amax < bmin || bmax < amin;
}

// Two convex shapes are apart exactly when a gap shows along the normal of one of their edges, so
// one separating axis settles it. Boxes that merely touch overlap, whereas a circle at exactly its
// radius does not.
bool QuadQuad(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b})
        for (int i = 0; i < 4; ++i) {
            Vec2 e = (*q)[(i + 1) % 4] - (*q)[i];
            if (Separated(a, b, Vec2{-e.y, e.x})) return false;
        }
    return true;
}

}  // namespace

Vec2 Collider::WorldCenter() const { return object().WorldMatrix().Apply(offset); }

namespace {
// A circle stays a circle under uneven scaling: with scales 2 and 3, a radius of 1 becomes 3.
float LargestScale(const Affine& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy);
}
}  // namespace

float Collider::WorldRadius() const { return radius * LargestScale(object().WorldMatrix()); }

bool Collider::ContainsPoint(Vec2 p) const {
    if (!box) return (p - WorldCenter()).Length() <= WorldRadius();
    return QuadContains(BoxCorners(*this), p);
}

ColliderShape Collider::Shape() const {
    ColliderShape s;
    s.box = box;
    if (box) {
        s.corners = BoxCorners(*this);
        s.minX = s.maxX = s.corners[0].x;
        s.minY = s.maxY = s.corners[0].y;
        for (auto& p : s.corners) {
            s.minX = std::min(s.minX, p.x);
            s.maxX = std::max(s.maxX, p.x);
            s.minY = std::min(s.minY, p.y);
            s.maxY = std::max(s.maxY, p.y);
        }
        // A box with no area lets QuadContains accept points beyond its ends: with corners at x =
        // -1 and 1 on y = 0, the point (5,0) gives only zero cross products. Finite x bounds would
        // not cover such a hit, so they are opened fully.
        if (Cross(s.corners[1] - s.corners[0], s.corners[3] - s.corners[0]) == 0.0f) {
            s.minX = -std::numeric_limits<float>::infinity();
            s.maxX = std::numeric_limits<float>::infinity();
        }
        return s;
    }
    Affine m = object().WorldMatrix();
    s.centre = m.Apply(offset);
    s.radius = radius * LargestScale(m);
    s.minX = s.centre.x - std::fabs(s.radius);
    s.maxX = s.centre.x + std::fabs(s.radius);
    s.minY = s.centre.y - s.radius;
    s.maxY = s.centre.y + s.radius;
    return s;
}

// Decides on the exact geometry alone; the min and max bounds are not consulted here.
bool ColliderShape::Overlaps(const ColliderShape& o) const {
    if (!box && !o.box) return (centre - o.centre).Length() < radius + o.radius;
    if (!box) return CircleQuad(centre, radius, o.corners);
    if (!o.box) return CircleQuad(o.centre, o.radius, corners);
    return QuadQuad(corners, o.corners);
}

bool Collider::Overlaps(const Collider& other) const { return Shape().Overlaps(other.Shape()); }

}  // namespace eng
