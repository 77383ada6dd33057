// SegmentMeter: what the head-up display's bar and ring meters share. A row
// of quads built once by the subclass; a level lights every other quad from
// the first one (lit quads 0, 2, 4, ...), so gaps separate the segments. The
// display jumps up to a higher level at once and falls by one segment per
// draw, that is per frame, not per unit of time.
#pragma once

#include "HudPoint.h"

#include <array>
#include <vector>

class SegmentMeter {
public:
    using Quad = std::array<HudPoint, 4>;

    virtual ~SegmentMeter() = default;

    // Follows the level and draws the lit segments at the meter's place.
    void draw(int level);
    // The level step of draw, without drawing.
    void advance(int level);

    int getLit() const { return lit; }
    // Corners of every segment in the meter's own frame, in drawing order.
    const std::vector<Quad>& getSegments() const { return segments; }

protected:
    SegmentMeter(float x, float y, const std::array<float, 4>& colour);

    std::vector<Quad> segments;

private:
    float x, y;
    std::array<float, 4> colour;
    int lit = 0;
};
