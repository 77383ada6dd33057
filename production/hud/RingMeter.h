// RingMeter: a circular segmented level meter of the head-up display,
// centred on (x, y). Its wedges start at twelve o'clock and run clockwise.
#pragma once

#include "SegmentMeter.h"

class RingMeter : public SegmentMeter {
public:
    RingMeter(float x, float y, float radius, int segments, float thickness, const std::array<float, 4>& colour);
};
