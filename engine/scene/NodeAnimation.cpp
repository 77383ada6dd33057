/*
 * Samples keyed vectors at a time: the time becomes a whole-millisecond key, the two stored keys
 * around it are found, and their values are blended by the fraction between them. Times outside
 * the keys get the nearest end value.
 */
#include "scene/NodeAnimation.h"

#include "scene/CatmullRom.h"

#include <cmath>

namespace {

// Negative times come before every key; huge ones after every key. Clamping
// keeps the conversion to an unsigned key defined.
uint32_t toKey(double value) {
    // The negated test also sends NaN to key 0.
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float f) {
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

Vec3 spline(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float f) {
    return {catmullRom(p0.x, p1.x, p2.x, p3.x, f), catmullRom(p0.y, p1.y, p2.y, p3.y, f),
            catmullRom(p0.z, p1.z, p2.z, p3.z, f)};
}

}  // namespace

uint32_t NodeAnimation::keyOfFileTime(float time) {
    return toKey(std::trunc(time) * 1000.0);
}

uint32_t NodeAnimation::keyOfSampleTime(float time) {
    return toKey(std::trunc(time * 1000.0));
}

Vec3 NodeAnimation::sample(const std::map<uint32_t, Vec3>& keys, float time) const {
    if (keys.empty()) return {};
    const uint32_t key = keyOfSampleTime(time);
    const auto next = keys.upper_bound(key);
    if (next == keys.begin()) return next->second;
    if (next == keys.end()) return std::prev(next)->second;
    const auto prev = std::prev(next);
    // next->first is greater than prev->first, so the divisor is never zero. With keys 1000 and
    // 3000, time 1.5 gives (1500 - 1000) / 2000 = 0.25.
    const float f = static_cast<float>(double(key - prev->first) / double(next->first - prev->first));
    if (mode == Linear) return lerp(prev->second, next->second, f);
    if (mode != CatmullRom) return {};
    // At either end the missing outer control point is replaced by the end key itself.
    const auto before = prev == keys.begin() ? prev : std::prev(prev);
    const auto after = std::next(next) == keys.end() ? next : std::next(next);
    return spline(before->second, prev->second, next->second, after->second, f);
}
