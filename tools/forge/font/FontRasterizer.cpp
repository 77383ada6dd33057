/*
 * Reads a TrueType file into memory and turns its characters into coverage masks through
 * stb_truetype. load() has to succeed before the metric and glyph methods are called, because they
 * work on the font info it fills in. The metrics arrive in font units and are multiplied by the
 * caller's scale.
 */
#include "forge/font/FontRasterizer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

// Defined here so that the header does not need stb_truetype.
struct FontRasterizer::Face {
    stbtt_fontinfo info{};
};

FontRasterizer::FontRasterizer() : face(std::make_unique<Face>()) {}

// Defaulted here, where Face is complete: the unique_ptr in the header cannot delete an incomplete
// type.
FontRasterizer::~FontRasterizer() = default;

bool FontRasterizer::load(const std::string& fontPath) {
    path = fontPath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the font";
        return false;
    }
    // stb_truetype keeps a pointer into this buffer instead of copying it, so data must stay
    // unchanged for as long as face is used.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file under 12 bytes skips the lookup and takes the same error path as the -1 the library
    // returns for an unknown format.
    int offset = data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face->info, data.data(), offset)) {
        error = path + ": not a TrueType font";
        return false;
    }
    return true;
}

bool FontRasterizer::covers(const std::string& text) {
    for (char c : text) {
        // Glyph index 0 stands for "missing". The space is exempt because it needs no ink, and the
        // cast keeps characters above 127 from turning into negative codepoints.
        if (c != ' ' && stbtt_FindGlyphIndex(&face->info, static_cast<unsigned char>(c)) == 0) {
            error = path + ": the font has no glyph for '" + std::string(1, c) + "'";
            return false;
        }
    }
    return true;
}

float FontRasterizer::scaleForHeight(float pixels) const {
    return stbtt_ScaleForPixelHeight(&face->info, pixels);
}

float FontRasterizer::ascent(float scale) const {
    int ascent = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, nullptr, nullptr);
    return static_cast<float>(ascent) * scale;
}

float FontRasterizer::descent(float scale) const {
    int descent = 0;
    stbtt_GetFontVMetrics(&face->info, nullptr, &descent, nullptr);
    return static_cast<float>(descent) * scale;
}

float FontRasterizer::kerning(char left, char right, float scale) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, static_cast<unsigned char>(left),
                                                            static_cast<unsigned char>(right))) * scale;
}

GlyphImage FontRasterizer::glyph(char character, float scaleX, float scaleY, float shiftX) const {
    int codepoint = static_cast<unsigned char>(character);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, codepoint, &advance, &bearing);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The box is in pixels with y growing downwards, so y0 is negative for ink above the baseline.
    stbtt_GetCodepointBitmapBoxSubpixel(&face->info, codepoint, scaleX, scaleY, shiftX, 0.0f, &x0, &y0, &x1, &y1);
    GlyphImage image;
    image.left = x0;
    image.top = y0;
    image.advance = static_cast<float>(advance) * scaleX;
    image.mask = Mask(std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    // A character without ink, such as the space, still returns its advance, with an empty mask.
    if (image.mask.width() == 0 || image.mask.height() == 0) return image;
    std::vector<unsigned char> coverage(static_cast<size_t>(image.mask.width()) * image.mask.height());
    stbtt_MakeCodepointBitmapSubpixel(&face->info, coverage.data(), image.mask.width(), image.mask.height(),
                                      image.mask.width(), scaleX, scaleY, shiftX, 0.0f, codepoint);
    for (int y = 0; y < image.mask.height(); ++y) {
        for (int x = 0; x < image.mask.width(); ++x) {
            // Maps coverage bytes to 0..1: 255 becomes 1.0 and 51 becomes 0.2.
            image.mask.at(x, y) = coverage[static_cast<size_t>(y) * image.mask.width() + x] / 255.0f;
        }
    }
    return image;
}
