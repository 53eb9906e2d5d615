// Small value types shared by the runtime and the game: points, colours, easing.
#pragma once

#include <algorithm>
#include <cmath>

namespace mt {

struct Vec2 {
    float x = 0, y = 0;
    // Compares exactly, component by component: there is no tolerance for rounding, and a NaN
    // component makes a value unequal even to itself.
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
};

struct Color {
    // A default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline float lerp(float a, float b, float t) {
    // Nothing clamps t, so values outside 0 to 1 extrapolate: from 2 to 6, t = 0.5 gives 4 and t =
    // 1.5 gives 8.
    return a + (b - a) * t;
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
inline Color lerp(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
inline float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// The tween family's default easing.
inline float easeOutQuad(float t) {
    // Fast at first, slowing to a stop at t = 1: 0.5 gives 0.75. Past 1 the curve turns back down,
    // so t must stay within 0 to 1.
    return t * (2 - t);
}

} // namespace mt
