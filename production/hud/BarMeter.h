// BarMeter: a straight segmented level meter of the head-up display, its
// segments side by side to the right of (x, y) and hanging below it.
#pragma once

#include "SegmentMeter.h"

class BarMeter : public SegmentMeter {
public:
    BarMeter(float x, float y, float width, float height, int segments, const std::array<float, 4>& colour);
};
