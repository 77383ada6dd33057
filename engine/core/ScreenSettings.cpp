/*
 * Derives a 16:9 drawing band and a perspective matrix from the window size and hands both to
 * OpenGL. A resize only updates the stored viewport; GL receives it at the next applyProjection.
 */
#include "core/ScreenSettings.h"

#include <GL/glew.h>

#include <cmath>
#include <numbers>

void ScreenSettings::resize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    computeViewport();
}

void ScreenSettings::computeViewport() {
    fieldOfView = 50.0f;
    viewportX = 0;
    viewportWidth = width - 1;
    // At 1024 x 768 the band is 576 high and starts at y 96; a window wider than 16:9 gives a
    // negative y.
    viewportHeight = static_cast<int32_t>(width * 0.5625);
    viewportY = static_cast<int32_t>((height - viewportHeight) * 0.5);
    aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

void ScreenSettings::computeProjection() {
    // Dividing by 360 halves the angle and converts it to radians: 50 degrees gives f of about
    // 2.14.
    const float f = 1.0f / std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    for (float& element : projection) element = 0.0f;
    projection[0] = f / aspect;
    projection[5] = f;
    projection[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    projection[11] = -1.0f;
    projection[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
}

void ScreenSettings::applyProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    computeProjection();
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
}
