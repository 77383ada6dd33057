// VecMath: the few vector operations the object generators need on Vec3.
#pragma once

#include "scene/Vec3.h"

#include <cmath>

// Plain component-wise arithmetic on Vec3, returning new values and leaving the arguments alone;
// length and normalised build on dot.
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3& a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalised(const Vec3& a) {
    const float l = length(a);
    // A zero vector has no direction and becomes straight up, which avoids a division by 0.
    return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}
// t is not clamped, so values outside 0 to 1 run past the ends.
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
