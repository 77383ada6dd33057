#include "Ruler.h"

#include <GL/glew.h>

Ruler::Ruler(float x, float y, float tickLength, float length, int ticks, int majorEvery, bool horizontal,
             const std::array<float, 4>& colour)
    : x(x), y(y), tickLength(tickLength), length(length), ticks(ticks), majorEvery(majorEvery),
      horizontal(horizontal), colour(colour) {
    build();
}

// majorEvery ticks more than the ruler's length, so the scale still reaches
// its end when it has scrolled by a full major interval. The counter counts
// every tick from the first one at y = 0 and makes the one it reaches
// majorEvery on a major tick.
void Ruler::build() {
    const float step = length / static_cast<float>(ticks);
    lines.push_back({0.0f, 0.0f});
    lines.push_back({0.0f, -length});
    int counter = 0;
    for (int i = 0; i < ticks + majorEvery; ++i) {
        const float tickY = -static_cast<float>(i) * step;
        bool major = false;
        if (++counter == majorEvery) {
            major = true;
            counter = 0;
        }
        lines.push_back({0.0f, tickY});
        lines.push_back({major ? -tickLength : -tickLength / 2.0f, tickY});
    }
}

void Ruler::advance(float offset) {
    scroll += offset;
    if (scroll <= -(length / static_cast<float>(ticks) * static_cast<float>(majorEvery))) scroll = 0.0f;
}

// A horizontal ruler is the vertical one turned a quarter counter-clockwise:
// its ticks hang below the base line.
void Ruler::draw(float offset) {
    glPushMatrix();
    advance(offset);
    if (horizontal) {
        glTranslatef(x + scroll, y, 0.0f);
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
    } else {
        glTranslatef(x, y + scroll, 0.0f);
    }
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_LINES);
    for (const HudPoint& p : lines) glVertex3f(p.x, p.y, -1.0f);
    glEnd();
    glPopMatrix();
}
