#include "launcher/LauncherLogo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Symbols for the pixel codes; quote and backslash would need escaping in XPM.
const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string symbol(int level) {
    const int base = static_cast<int>(alphabet.size());
    return {alphabet[level / base], alphabet[level % base]};
}

float distanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Brightness 0..1 at a pixel centre: a dark disc with a lit ring and a bold V,
// shaded from top to bottom, on a black surround. It stays inside the middle
// 200 rows, because the launcher shows it centred in a box of that height.
float brightness(int column, int row) {
    const float x = (column + 0.5f) / LauncherLogo::size * 2.0f - 1.0f;
    const float y = (row + 0.5f) / LauncherLogo::size * 2.0f - 1.0f;
    const float radius = std::hypot(x, y);
    const float shade = 0.75f - 0.25f * y;
    const float ring = std::max(0.0f, 1.0f - std::abs(radius - 0.76f) / 0.045f);
    const float stroke = std::min(distanceToSegment(x, y, -0.4f, -0.42f, 0.0f, 0.45f),
                                  distanceToSegment(x, y, 0.4f, -0.42f, 0.0f, 0.45f));
    const float letter = std::clamp((0.11f - stroke) / 0.02f, 0.0f, 1.0f);
    const float disc = radius < 0.8f ? 0.2f * (1.0f - radius) : 0.0f;
    return std::clamp(std::max({disc, ring * shade, letter * shade}), 0.0f, 1.0f);
}

std::string colourLine(int level) {
    const int grey = level * 255 / (LauncherLogo::levels - 1);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", grey, grey, grey);
    return symbol(level) + " c " + hex;
}

}  // namespace

std::vector<std::string> LauncherLogo::lines() {
    std::vector<std::string> result;
    result.push_back(std::to_string(size) + " " + std::to_string(size) + " " + std::to_string(levels) + " 2");
    for (int level = 0; level < levels; ++level) result.push_back(colourLine(level));
    for (int row = 0; row < size; ++row) {
        std::string pixels;
        for (int column = 0; column < size; ++column) {
            pixels += symbol(static_cast<int>(std::lround(brightness(column, row) * (levels - 1))));
        }
        result.push_back(pixels);
    }
    return result;
}

const char* const* LauncherLogo::data() {
    static const std::vector<std::string> stored = lines();
    static const std::vector<const char*> pointers = [] {
        std::vector<const char*> list;
        for (const std::string& line : stored) list.push_back(line.c_str());
        return list;
    }();
    return pointers.data();
}
