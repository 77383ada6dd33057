// TextPainter: lays out one line of text from a TrueType font into a coverage
// mask and paints it into pictures, with an optional glow beneath.
#pragma once

#include "forge/pictures/Colour.h"
#include "forge/font/FontRasterizer.h"
#include "forge/font/Mask.h"
#include "forge/pictures/Picture.h"

#include <string>

struct TextStyle {
    float capHeight = 40.0f;   // pixels from baseline to the top of a capital
    float tracking = 0.0f;     // extra space between letters, in cap heights
    Colour top = palette::white;
    Colour bottom = palette::white;  // fill blends from top to bottom of the line
    Colour glow = palette::orange;
    int glowRadius = 0;        // 0: no glow
    float glowStrength = 1.0f;
    float maxWidth = 0.0f;     // centred text shrinks to fit this many pixels; 0: no limit
};

class TextPainter {
public:
    explicit TextPainter(const FontRasterizer& font) : font(font) {}

    // The text's coverage, cropped to its ink plus margin pixels on every side.
    Mask line(const std::string& text, const TextStyle& style, int margin) const;
    // Width of the text's ink in pixels.
    int inkWidth(const std::string& text, const TextStyle& style) const;
    // Paints the text with its ink centred on (centreX, centreY).
    void paintCentred(Picture& picture, const std::string& text, float centreX, float centreY,
                      const TextStyle& style) const;
    // Paints a mask (from line()) with its top-left corner at (left, top),
    // wrapping around the picture's sides when wrap is set.
    void paintMask(Picture& picture, const Mask& mask, int left, int top, const TextStyle& style, bool wrap) const;

private:
    float scaleFor(const TextStyle& style) const;

    const FontRasterizer& font;
};
