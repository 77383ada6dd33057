// FontRasterizer: renders glyphs of a TrueType font into coverage masks
// (stb_truetype). Only packaged system fonts are fed to it: the rasteriser
// trusts the font's tables.
#pragma once

#include "forge/font/Mask.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GlyphImage {
    int left = 0;   // pixel offset of the mask from the pen position
    int top = 0;    // pixel offset of the mask's top row from the baseline (negative: above)
    float advance = 0.0f;
    Mask mask{0, 0};
};

class FontRasterizer {
public:
    FontRasterizer();
    ~FontRasterizer();

    // Reads the font file; fails naming the file when it is missing or not a font.
    bool load(const std::string& path);
    const std::string& message() const { return error; }
    // False, with a message, when the font has no glyph for a character of text.
    bool covers(const std::string& text);

    // Scale that maps the font's ascent-to-descent span to the given pixels.
    float scaleForHeight(float pixels) const;
    float ascent(float scale) const;
    float descent(float scale) const;  // negative: below the baseline
    float kerning(char left, char right, float scale) const;
    // A glyph at the given horizontal and vertical scales, shifted by a sub-pixel amount.
    GlyphImage glyph(char character, float scaleX, float scaleY, float shiftX) const;

private:
    struct Face;
    std::unique_ptr<Face> face;
    std::vector<uint8_t> data;
    std::string path;
    std::string error;
};
