// AnimationKey: one key of a camera path: a position and two angles
// (pitch, then heading, in degrees).
#pragma once

#include "scene/Vec3.h"

struct AnimationKey {
    Vec3 position;
    float firstAngle = 0;
    float secondAngle = 0;

    bool operator==(const AnimationKey&) const = default;
};
