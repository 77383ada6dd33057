/*
 * Draws shapes given as functions that return a signed distance in pixels: negative inside, zero
 * on the edge, positive outside. The builders return such functions, which can be wrapped in one
 * another, and fill and glow evaluate them at pixel centres to get a coverage for blending. The
 * returned functions hold copies of their inputs, so they stay usable after the builder's
 * arguments are gone.
 */
#include "forge/pictures/ShapePainter.h"

#include <algorithm>
#include <cmath>

Region Region::around(float cx, float cy, float reach) {
    return {static_cast<int>(std::floor(cx - reach)), static_cast<int>(std::floor(cy - reach)),
            static_cast<int>(std::ceil(cx + reach)) + 1, static_cast<int>(std::ceil(cy + reach)) + 1};
}

void ShapePainter::fill(Picture& picture, const Distance& shape, const Colour& colour) {
    fill(picture, shape, colour, Region::all(picture));
}

void ShapePainter::fill(Picture& picture, const Distance& shape, const Colour& colour, Region region) {
    int top = std::max(region.top, 0);
    int bottom = std::min(region.bottom, picture.height());
    int left = std::max(region.left, 0);
    int right = std::min(region.right, picture.width());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            float d = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The edge is softened over one pixel: a distance of -0.5 gives full coverage, 0 gives
            // half and 0.5 none. A region must leave room for that extra half pixel.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0.0f) picture.blend(x, y, colour, coverage);
        }
    }
}

void ShapePainter::glow(Picture& picture, const Distance& shape, const Colour& colour, float radius, float strength) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Distances inside count as zero, so the shape itself gets the full strength.
            float d = std::max(0.0f, shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // At one radius from the edge about 0.135 of the strength is left, so 0.6 falls to
            // 0.08.
            float amount = strength * std::exp(-d * d / (radius * radius * 0.5f));
            if (amount > 0.002f) picture.blend(x, y, colour, amount);
        }
    }
}

Distance ShapePainter::circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Distance ShapePainter::roundedBox(float cx, float cy, float halfWidth, float halfHeight, float corner) {
    return [=](float x, float y) {
        // The box is shrunk by the corner radius and the distance reduced by it again, which
        // rounds the corners. With half sizes 10 and 5 and corner 2, the centre gives -3 - 2 = -5,
        // the distance to the nearest side.
        float qx = std::fabs(x - cx) - halfWidth + corner;
        float qy = std::fabs(y - cy) - halfHeight + corner;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - corner;
    };
}

Distance ShapePainter::slantedBox(float cx, float cy, float halfWidth, float halfHeight, float slant) {
    Distance box = roundedBox(cx, cy, halfWidth, halfHeight, 0.0f);
    return [=](float x, float y) {
        // Shear: rows above the centre move right, rows below move left.
        float shift = (cy - y) / (2.0f * halfHeight) * slant;
        return box(x - shift, y);
    };
}

Distance ShapePainter::shield(float cx, float cy, float halfWidth, float height) {
    return [=](float x, float y) {
        float v = (y - cy) / height;  // 0 at the top edge, 1 at the point
        if (v < 0.0f) return std::max(-v * height, std::fabs(x - cx) - halfWidth);
        if (v > 1.0f) return std::hypot(x - cx, (v - 1.0f) * height);
        // Full width for the upper half, then a curve to the point.
        float width = v < 0.45f ? halfWidth : halfWidth * std::sqrt(std::max(0.0f, 1.0f - std::pow((v - 0.45f) / 0.55f, 2.0f)));
        return std::max(std::fabs(x - cx) - width, -v * height);
    };
}

Distance ShapePainter::outline(const Distance& shape, float thickness) {
    // The line straddles the edge: a thickness of 2 covers one pixel on either side.
    return [=](float x, float y) { return std::fabs(shape(x, y)) - thickness / 2.0f; };
}
