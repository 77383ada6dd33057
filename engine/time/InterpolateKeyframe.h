// InterpolateKeyframe: one keyframe of a value track (TrackInterpolate).
#pragma once

#include <cstdint>

// How a value moves from a keyframe to the next one; the kind is the earlier
// keyframe's. Values above Quadratic move as Linear.
enum Interpolation : uint32_t { Linear = 0, EaseOut = 1, EaseIn = 2, Hold = 3, Quadratic = 4 };

struct InterpolateKeyframe {
    uint32_t row = 0;
    float value = 0.0f;
    uint32_t interpolation = Linear;
};
