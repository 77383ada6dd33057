// Ruler: one scrolling scale of the head-up display. A base line with a
// tick every length / ticks, every majorEvery-th tick twice as long, drawn
// in the plane z = -1 under the HUD projection. The ticks scroll along the
// ruler and jump back by one major interval, which the eye reads as
// continuous motion.
#pragma once

#include "HudPoint.h"

#include <array>
#include <vector>

class Ruler {
public:
    Ruler(float x, float y, float tickLength, float length, int ticks, int majorEvery, bool horizontal,
          const std::array<float, 4>& colour);

    // Moves the scale by offset and draws it.
    void draw(float offset);
    // The scroll step of draw, without drawing.
    void advance(float offset);

    float getScroll() const { return scroll; }
    // Vertex pairs of GL_LINES in the ruler's own frame: the base line first,
    // then one pair per tick.
    const std::vector<HudPoint>& getLines() const { return lines; }

private:
    void build();

    float x, y;
    float tickLength;
    float length;
    int ticks;
    int majorEvery;
    bool horizontal;
    std::array<float, 4> colour;
    float scroll = 0.0f;
    std::vector<HudPoint> lines;
};
