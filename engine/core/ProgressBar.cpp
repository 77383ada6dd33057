/*
 * Draws a framed bar centred on x = 0 between DeviceSpace::begin() and end(), then swaps the
 * buffers. advance() updates the share and the count and calls the virtual render(), which a
 * derived screen can replace.
 */
#include "core/ProgressBar.h"

#include "core/DeviceSpace.h"

#include <GL/glew.h>
#include <SDL.h>

namespace {

void rectangle(float left, float bottom, float right, float top) {
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
}

}  // namespace

ProgressBar::ProgressBar(float height, float width, float y, int32_t total)
    : barHeight(height), barWidth(width), barY(y), total(total) {}

// The share is taken before the count rises: with a total of 4 the calls draw 0, 0.25, 0.5 and
// 0.75, and a fifth returns without drawing.
void ProgressBar::advance() {
    if (count == total) return;
    progress = total != 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f;
    ++count;
    render();
}

void ProgressBar::render() {
    DeviceSpace::begin();

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_COLOR_MATERIAL);
    const float left = -barWidth / 2.0f;
    const float right = barWidth / 2.0f;
    const float bottom = barY - barHeight / 2.0f;
    const float top = barY + barHeight / 2.0f;
    glColor3f(1.0f, 1.0f, 1.0f);
    rectangle(left, bottom, right, top);
    // Black over white leaves the frame, and the fill goes on top, so the three rectangles must
    // keep this order.
    glColor3f(0.0f, 0.0f, 0.0f);
    rectangle(left + 0.01f, bottom + 0.012f, right - 0.01f, top - 0.012f);
    glColor3f(1.0f, 1.0f, 1.0f);
    rectangle(left + 0.015f, bottom + 0.019f, left + 0.015f + (barWidth - 0.03f) * progress, top - 0.019f);
    glDisable(GL_COLOR_MATERIAL);

    DeviceSpace::end();
    SDL_GL_SwapBuffers();
}
