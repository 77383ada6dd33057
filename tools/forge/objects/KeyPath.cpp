/*
 * Turns path functions and look directions into key records in degrees, with sampled keys passing
 * through the heading unwrapping before they are returned.
 */
#include "forge/objects/KeyPath.h"

#include "forge/objects/VecMath.h"

#include <cmath>

namespace {

constexpr float degreesPerRadian = 57.2957795f;

}  // namespace

std::vector<KeyRecord> KeyPath::sampled(int count, const std::function<KeyRecord(float t)>& sample) {
    std::vector<KeyRecord> keys;
    for (int k = 0; k <= count; ++k) {
        KeyRecord key = sample(static_cast<float>(k) / static_cast<float>(count));
        // Overwrites whatever time the sample function returned, so callers may leave it 0. count
        // must be above zero, as it divides k.
        key.time = static_cast<float>(k);
        keys.push_back(key);
    }
    unwrapHeadings(keys);
    return keys;
}

std::vector<KeyRecord> KeyPath::still(int count, const Vec3& position, const Vec3& rotation) {
    return {{0.0f, position, rotation}, {static_cast<float>(count), position, rotation}};
}

// Negated because a positive turn about y carries +x towards -z: the direction (0, 1) gives -90.
float KeyPath::heading(float dx, float dz) { return std::atan2(-dz, dx) * degreesPerRadian; }

KeyRecord KeyPath::lookAt(float time, const Vec3& position, const Vec3& target) {
    // The view turns by pitch about x, then yaw about y; it looks along
    // (cos p sin y, -sin p, -cos p cos y).
    const Vec3 f = normalised(target - position);
    const float pitch = std::asin(-f.y) * degreesPerRadian;
    const float yaw = std::atan2(f.x, -f.z) * degreesPerRadian;
    // A level look along +x has pitch 0 and yaw 90, giving (90, 0, -90).
    return {time, position, {90.0f - pitch, 0.0f, -yaw}};
}

void KeyPath::unwrapHeadings(std::vector<KeyRecord>& keys) {
    for (size_t k = 1; k < keys.size(); ++k) {
        while (keys[k].rotation.z - keys[k - 1].rotation.z > 180.0f) keys[k].rotation.z -= 360.0f;
        while (keys[k].rotation.z - keys[k - 1].rotation.z < -180.0f) keys[k].rotation.z += 360.0f;
    }
}
