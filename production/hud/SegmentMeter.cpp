/*
 * Shows a level by lighting quads from segments; the lit count, kept between draws, jumps up to a
 * higher level at once but falls by one per draw.
 */
#include "SegmentMeter.h"

#include <GL/glew.h>

#include <cstddef>

SegmentMeter::SegmentMeter(float x, float y, const std::array<float, 4>& colour) : x(x), y(y), colour(colour) {}

void SegmentMeter::advance(int level) {
    if (level >= lit) {
        lit = level;
    } else if (lit >= 0) {
        lit -= 1;
    }
}

// A level beyond half the segments lights only the segments there are.
void SegmentMeter::draw(int level) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    advance(level);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_QUADS);
    for (int i = 0; i < lit; ++i) {
        // Every second segment is skipped to leave gaps: a lit count of 3 draws segments 0, 2 and
        // 4.
        const size_t segment = 2 * static_cast<size_t>(i);
        if (segment >= segments.size()) break;
        for (const HudPoint& corner : segments[segment]) glVertex3f(corner.x, corner.y, -1.0f);
    }
    glEnd();
    glPopMatrix();
}
