// GridScope: the head-up display's small square grid with one vertical and
// one horizontal scan line that sweep across it and bounce at its edges.
// The grid grows right and up from (x, y).
#pragma once

#include <array>

class GridScope {
public:
    GridScope(float x, float y, float width, float height, int divisions, const std::array<float, 4>& colour);

    // Draws the grid, moves the scan lines by the speeds and draws them.
    void draw(float speedX, float speedY);
    // The scan line step of draw, without drawing.
    void advance(float speedX, float speedY);

    float getScanX() const { return scanX; }
    float getScanY() const { return scanY; }
    bool isScanXDown() const { return scanXDown; }
    bool isScanYDown() const { return scanYDown; }

private:
    void drawGrid() const;
    void drawScanLines() const;

    float x, y;
    float width, height;
    int divisions;
    std::array<float, 4> colour;
    float scanX, scanY;
    bool scanXDown = false;
    bool scanYDown = true;
};
