// FullscreenQuad: one GL_QUADS rectangle from -1 to +1 in x and y with the
// texture's whole area on it, for passes that cover the current target.
// It draws in whatever matrices are current: wrap it in DeviceSpace::begin()
// and end() to cover the target exactly.
#pragma once

class FullscreenQuad {
public:
    // Corners from the top left, clockwise: (0, 1) at (-1, +1) first.
    static void draw();
    // Corners from the bottom left, counter-clockwise: (0, 0) at (-1, -1) first.
    static void drawFromBottomLeft();
};
