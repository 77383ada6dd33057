/*
 * Draws a grid and two lines that sweep over it; the lines' positions and directions persist
 * between calls, and draw moves them one step before drawing them.
 */
#include "GridScope.h"

#include <GL/glew.h>

namespace {

// One scan line moves down or up by speed and turns at 0 and at its extent.
void sweep(float& position, bool& down, float speed, float extent) {
    position += down ? -speed : speed;
    // The position is not clamped: with extent 0.24, a step of 0.003 from 0.239 gives 0.242, and
    // the flag set here makes the next step return to 0.239.
    if (position >= extent) down = true;
    if (position <= 0.0f) down = false;
}

}  // namespace

// The lines start two cells across and eight cells up, at 0.048 and 0.192 for a 0.24 square of 10
// divisions; divisions must not be 0.
GridScope::GridScope(float x, float y, float width, float height, int divisions, const std::array<float, 4>& colour)
    : x(x), y(y), width(width), height(height), divisions(divisions), colour(colour),
      scanX(width / static_cast<float>(divisions) * 2.0f), scanY(height / static_cast<float>(divisions) * 8.0f) {}

void GridScope::advance(float speedX, float speedY) {
    sweep(scanX, scanXDown, speedX, width);
    sweep(scanY, scanYDown, speedY, height);
}

void GridScope::draw(float speedX, float speedY) {
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_LINES);
    drawGrid();
    // Runs between glBegin and glEnd, where GL accepts little but vertex data, so advance must
    // stay free of other GL calls.
    advance(speedX, speedY);
    drawScanLines();
    glEnd();
    glPopMatrix();
}

// divisions + 1 lines each way, so the grid is closed on all four sides.
void GridScope::drawGrid() const {
    for (int i = 0; i <= divisions; ++i) {
        const float across = static_cast<float>(i) * height / static_cast<float>(divisions);
        const float along = static_cast<float>(i) * width / static_cast<float>(divisions);
        glVertex3f(0.0f, across, -1.0f);
        glVertex3f(width, across, -1.0f);
        glVertex3f(along, 0.0f, -1.0f);
        glVertex3f(along, height, -1.0f);
    }
}

void GridScope::drawScanLines() const {
    glVertex3f(scanX, 0.0f, -1.0f);
    glVertex3f(scanX, height, -1.0f);
    glVertex3f(0.0f, scanY, -1.0f);
    glVertex3f(width, scanY, -1.0f);
}
