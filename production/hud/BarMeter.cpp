#include "BarMeter.h"

// Segment i spans x from i to i + 1 segment widths and y from 0 to -height.
BarMeter::BarMeter(float x, float y, float width, float height, int count, const std::array<float, 4>& colour)
    : SegmentMeter(x, y, colour) {
    const float step = width / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float left = static_cast<float>(i) * step;
        const float right = static_cast<float>(i + 1) * step;
        segments.push_back({HudPoint{left, 0.0f}, HudPoint{left, -height}, HudPoint{right, -height},
                            HudPoint{right, 0.0f}});
    }
}
