#include "forge/objects/CameraPathCatalog.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double degreesPerRadian = 180.0 / std::numbers::pi;

// The flags: two logo flags, the first hanging from its pole at x = 2.15
// with its cloth blowing out to the left and down to about (-9, -4), the
// second six units behind it and 6.4 to the right. Played as a spline, the
// path runs from the second shot to the one before the last; the outer two
// only bend its ends. A slow sweep under the flags from the right, where the
// two stand apart, round to the front and on to the left.
const std::vector<CameraPathCatalog::Shot> flagShots = {
    {{18.0f, -1.0f, 5.0f}, {0.0f, -1.0f, -4.0f}},
    {{15.0f, -2.0f, 9.0f}, {0.0f, -1.0f, -4.0f}},
    {{11.0f, -4.0f, 13.0f}, {1.0f, -1.0f, -4.0f}},
    {{3.0f, -6.0f, 16.0f}, {1.0f, -1.5f, -3.0f}},
    {{-4.0f, -5.0f, 16.0f}, {1.0f, -1.0f, -3.0f}},
    {{-8.0f, -4.0f, 15.0f}, {1.0f, -1.0f, -3.0f}},
    {{-14.0f, -4.0f, 14.0f}, {1.0f, -1.0f, -3.0f}},
};

}  // namespace

AnimationKey CameraPathCatalog::aim(const Shot& shot) {
    const double dx = shot.target.x - shot.eye.x;
    const double dy = shot.target.y - shot.eye.y;
    const double dz = shot.target.z - shot.eye.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    AnimationKey key;
    key.position = shot.eye;
    key.firstAngle = static_cast<float>(std::asin(-dy / length) * degreesPerRadian);
    key.secondAngle = static_cast<float>(std::atan2(dx, -dz) * degreesPerRadian);
    return key;
}

std::vector<std::string> CameraPathCatalog::names() { return {"flagcam"}; }

bool CameraPathCatalog::make(const std::string& name, Animation& path) {
    if (name != "flagcam") return false;
    for (const Shot& shot : flagShots) path.addKey(aim(shot));
    return true;
}
