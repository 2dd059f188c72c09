#pragma once
// Small value types and the easing helpers the whole game uses.
#include <algorithm>
#include <cmath>
#include <iosfwd>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float k) const { return {x * k, y * k}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    bool operator==(const Vec3&) const = default;
    Vec2 xy() const { return {x, y}; }
};

// Colour channels are floats; values above 1 are kept and only clamped when drawn.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Color&) const = default;
};

// Written as (x, y), (x, y, z) and rgba(r, g, b, a), for logs and test failures.
std::ostream& operator<<(std::ostream& out, Vec2 v);
std::ostream& operator<<(std::ostream& out, Vec3 v);
std::ostream& operator<<(std::ostream& out, Color c);

inline constexpr float kPi = 3.14159265358979323846f;
inline float Radians(float degrees) { return degrees * kPi / 180.0f; }
inline float Degrees(float radians) { return radians * 180.0f / kPi; }

// Puts an angle into [0, 360).
inline float WrapDegrees(float a) {
    // Most angles are already in range or one turn below it (atan2 gives (-180, 180]);
    // these give the same result as the fmod below without its cost.
    if (a >= 0.0f && a < 360.0f) return a;
    if (a < 0.0f && a > -360.0f) {
        float r = a + 360.0f;
        return r >= 360.0f ? r - 360.0f : r;
    }
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

// Signed shortest difference from a to b, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    float d = WrapDegrees(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

inline float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Angles interpolate along the shorter arc; the result is wrapped into [0, 360).
inline float LerpAngle(float a, float b, float t) { return WrapDegrees(a + DeltaAngle(a, b) * Clamp01(t)); }

// "Approaches T at rate k": each frame the value moves by min(1, k * dt) of its remaining difference.
template <class T>
inline T Approach(T value, T target, float rate, float dt) { return Lerp(value, target, rate * dt); }
inline float ApproachAngle(float value, float target, float rate, float dt) {
    return LerpAngle(value, target, rate * dt);
}

// "Moves toward T at speed s": a straight step of at most s * dt, never overshooting.
inline Vec2 MoveToward(Vec2 value, Vec2 target, float maxStep) {
    Vec2 d = target - value;
    float len = d.Length();
    if (len <= maxStep || len == 0.0f) return target;
    return value + d * (maxStep / len);
}
inline Vec3 MoveToward(Vec3 value, Vec3 target, float maxStep) {
    Vec3 d = target - value;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= maxStep || len == 0.0f) return target;
    return value + d * (maxStep / len);
}

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        if (det == 0.0f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static Affine Trs(Vec2 t, float degrees, Vec2 s) {
        float r = Radians(degrees);
        return Trs(t, std::cos(r), std::sin(r), s);
    }
    // The same from the cosine and sine of the rotation.
    static Affine Trs(Vec2 t, float cs, float sn, Vec2 s) { return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y}; }
};

}  // namespace eng
