// Picture: an RGBA image in floats that the painters draw into, written out
// as an 8-bit PNG with RGB or RGBA pixels (the engine's texture loader takes
// 24 and 32 bits per pixel only). Row 0 is the top of the picture.
#pragma once

#include "forge/pictures/Colour.h"

#include <string>
#include <vector>

class Picture {
public:
    Picture(int width, int height, Colour fill = palette::black);

    int width() const { return w; }
    int height() const { return h; }
    Colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; }
    const Colour& at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }

    // Lays colour over the pixel with the given coverage (source over); ignores pixels outside.
    void blend(int x, int y, const Colour& colour, float coverage);
    // Adds light to the pixel's colour, for glows; ignores pixels outside.
    void addLight(int x, int y, const Colour& colour, float amount);

    // Copies source, resampled bilinearly, over the rectangle of width x height
    // pixels whose top-left pixel is (x, y).
    void placeScaled(const Picture& source, int x, int y, int width, int height);

    // 8-bit bytes, 3 or 4 per pixel, rows top first.
    std::vector<uint8_t> bytes(bool withAlpha) const;
    bool writePng(const std::string& path, bool withAlpha, std::string& error) const;

private:
    int w;
    int h;
    std::vector<Colour> pixels;
};
