#include "RingMeter.h"

#include <cmath>
#include <numbers>

namespace {

// The point at the given angle (degrees, clockwise from up) and distance from the centre.
HudPoint onCircle(float degrees, float distance) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(radians) * distance, std::cos(radians) * distance};
}

}  // namespace

// Wedge i: outer edge from a to a + s, then the inner edge back, with
// a = i * s and s = 360 / segments degrees.
RingMeter::RingMeter(float x, float y, float radius, int count, float thickness, const std::array<float, 4>& colour)
    : SegmentMeter(x, y, colour) {
    const float step = 360.0f / static_cast<float>(count);
    const float inner = radius - thickness;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * step;
        segments.push_back({onCircle(a, radius), onCircle(a + step, radius), onCircle(a + step, inner),
                            onCircle(a, inner)});
    }
}
