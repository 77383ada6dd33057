#include "KeyAngles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double degrees = 180.0 / std::numbers::pi;

float distance(const Vec3& a, const Vec3& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

Vec3 unwrapAll(const Vec3& r, const Vec3& previous) {
    return {KeyAngles::unwrap(r.x, previous.x), KeyAngles::unwrap(r.y, previous.y),
            KeyAngles::unwrap(r.z, previous.z)};
}

}  // namespace

KeyAngles::Zyx KeyAngles::solve(const aiMatrix3x3& m) {
    // cos b from the first column; atan2 keeps b accurate near +-90 degrees.
    const double cosB = std::hypot(double(m.a1), double(m.b1));
    const double b = std::atan2(-double(m.c1), cosB);
    // At b = +-90 only a - c or a + c is defined: c = 0, a from the second column.
    if (cosB < 1e-6) return {std::atan2(-double(m.a2), double(m.b2)) * degrees, b * degrees, 0};
    return {std::atan2(double(m.b1), double(m.a1)) * degrees, b * degrees,
            std::atan2(double(m.c2), double(m.c3)) * degrees};
}

Vec3 KeyAngles::node(const aiMatrix3x3& rotation) {
    const Zyx s = solve(rotation);
    return {float(s.c), float(-s.a), float(s.b)};
}

Vec3 KeyAngles::camera(const aiMatrix3x3& cameraToWorld) {
    // Undo the quarter turn the camera view starts with.
    aiMatrix3x3 quarter;
    aiMatrix3x3::Rotation(float(std::numbers::pi / 2), aiVector3D(1, 0, 0), quarter);
    const Zyx s = solve(cameraToWorld * quarter);
    return {float(s.c), float(s.a), float(s.b)};
}

float KeyAngles::unwrap(float angle, float previous) {
    return angle + 360.0f * std::round((previous - angle) / 360.0f);
}

// Rz(a) Ry(b) Rx(c) equals Rz(a + 180) Ry(180 - b) Rx(c + 180): try both.
Vec3 KeyAngles::nearestNode(const Vec3& r, const Vec3& previous) {
    const Vec3 first = unwrapAll(r, previous);
    const Vec3 second = unwrapAll({r.x + 180, r.y - 180, 180 - r.z}, previous);
    return distance(first, previous) <= distance(second, previous) ? first : second;
}

Vec3 KeyAngles::nearestCamera(const Vec3& r, const Vec3& previous) {
    const Vec3 first = unwrapAll(r, previous);
    const Vec3 second = unwrapAll({r.x + 180, r.y + 180, 180 - r.z}, previous);
    return distance(first, previous) <= distance(second, previous) ? first : second;
}
