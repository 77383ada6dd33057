/*
 * Keeps a ring of tracers: fire() overwrites the slot at nextShot with a start point, a direction
 * and a full age, and advance() lowers the ages and turns each live slot into a segment. An age of
 * 0 marks a free slot, which advance() skips.
 */
#include "TracerSlots.h"

#include <cmath>

namespace {

Vec3 along(const Vec3& origin, const Vec3& direction, float distance) {
    return {origin.x + direction.x * distance, origin.y + direction.y * distance, origin.z + direction.z * distance};
}

Vec3 normalised(const Vec3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned as it is, since dividing by its length would give NaN.
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

void TracerSlots::fire(const Matrix4& barrel) {
    const int k = nextShot;
    directions[k] = normalised({barrel[4], barrel[5], barrel[6]});
    origins[k] = along(barrel.translation(), directions[k], muzzleOffset);
    ages[k] = 1.0f;
    nextShot = (k + 1) % slotCount;
}

std::vector<TracerSlots::Segment> TracerSlots::advance(int32_t deltaMs) {
    std::vector<Segment> segments;
    for (int s = 0; s < slotCount; ++s) {
        if (ages[s] == 0.0f) continue;
        ages[s] -= static_cast<float>(deltaMs) / 1000.0f;
        if (ages[s] < 0.0f) ages[s] = 0.0f;
        const float a = ages[s];
        // After 250 ms the age is 0.75, so the dash runs from 25 to 35 units past the origin.
        segments.push_back({along(origins[s], directions[s], range * (1.0f - a)),
                            along(origins[s], directions[s], range * (1.1f - a))});
    }
    return segments;
}
