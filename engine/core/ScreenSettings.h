// ScreenSettings: the launch choices and, once the window is open, the live
// screen state (size, 16:9 viewport, field of view, projection, planes).
#pragma once

#include <cstdint>

struct ScreenSettings {
    int32_t height = 0;
    int32_t width = 0;
    float fieldOfView = 50.0f;
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t viewportX = 0;
    int32_t viewportWidth = 0;
    int32_t viewportY = 0;
    int32_t viewportHeight = 0;
    float aspect = 1.0f;
    bool fullscreen = true;
    bool fromLauncher = false;
    int32_t samples = 0;
    bool vsync = true;
    bool vsyncFixed = false;
    float nearPlane = 1.0f;
    float farPlane = 800.0f;

    void resize(int32_t newWidth, int32_t newHeight);
    // The drawing area is a 16:9 band across the window's full width, centred vertically.
    void computeViewport();
    void computeProjection();
    // Sets the GL viewport and loads the projection; leaves the model-view matrix selected.
    void applyProjection();
};
