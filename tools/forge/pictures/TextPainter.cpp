/*
 * Sets a line of text into a coverage mask and blends that mask into a picture. paintCentred
 * measures the ink with inkWidth, shrinks the capitals if the line is too wide, calls line again
 * for the final mask and hands it to paintMask. line positions glyphs with a fractional pen, sums
 * their coverage on an oversized mask and crops it to the ink.
 */
#include "forge/pictures/TextPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Crops a mask to the smallest box that holds its ink, plus a margin.
Mask cropToInk(const Mask& mask, int margin) {
    // The bounds start inside out, so the first inked pixel sets all four, and right stays -1 when
    // there is none.
    int left = mask.width();
    int right = -1;
    int top = mask.height();
    int bottom = -1;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.at(x, y) <= 0.0f) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Text without ink, such as an empty string or spaces, yields only the margins.
    if (right < 0) return Mask(2 * margin, 2 * margin);
    // Both bounds are inclusive, hence the + 1: ink from column 3 to 7 with margin 2 gives a width
    // of 9.
    Mask cropped(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) cropped.at(x - left + margin, y - top + margin) = mask.at(x, y);
    }
    return cropped;
}

}  // namespace

float TextPainter::scaleFor(const TextStyle& style) const {
    // DejaVu's capitals stand about 0.73 of the em; scale by the capital 'H' instead of guessing.
    float probe = font.scaleForHeight(100.0f);
    GlyphImage h = font.glyph('H', probe, probe, 0.0f);
    // Scale is proportional to height: if the probe 'H' is 73 pixels tall, a capHeight of 40 gives
    // probe * 40 / 73. The minimum of 1 prevents division by zero.
    return probe * style.capHeight / static_cast<float>(std::max(h.mask.height(), 1));
}

Mask TextPainter::line(const std::string& text, const TextStyle& style, int margin) const {
    float scale = scaleFor(style);
    float ascent = font.ascent(scale);
    float height = ascent - font.descent(scale);
    float pen = 0.0f;
    std::vector<GlyphImage> glyphs;
    std::vector<int> lefts;
    for (size_t i = 0; i < text.size(); ++i) {
        // The pen's fraction goes into the glyph's rasterising and its whole part into the column:
        // a pen at 12.3 draws with shift 0.3 at column 12.
        float shift = pen - std::floor(pen);
        GlyphImage glyph = font.glyph(text[i], scale, scale, shift);
        lefts.push_back(static_cast<int>(std::floor(pen)) + glyph.left);
        pen += glyph.advance + style.tracking * style.capHeight;
        if (i + 1 < text.size()) pen += font.kerning(text[i], text[i + 1], scale);
        glyphs.push_back(std::move(glyph));
    }
    // A cap height of padding on each side catches ink that reaches outside the pen's run or the
    // line's height; the crop removes what is left over.
    int pad = static_cast<int>(style.capHeight);
    Mask mask(static_cast<int>(std::ceil(pen)) + 2 * pad, static_cast<int>(std::ceil(height)) + 2 * pad);
    int baseline = pad + static_cast<int>(std::round(ascent));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Mask& g = glyphs[i].mask;
        for (int y = 0; y < g.height(); ++y) {
            for (int x = 0; x < g.width(); ++x) {
                int mx = pad + lefts[i] + x;
                int my = baseline + glyphs[i].top + y;
                if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height()) continue;
                // Neighbouring glyphs can share a pixel, so coverage adds up and is capped at 1:
                // 0.6 and 0.7 become 1.
                mask.at(mx, my) = std::min(1.0f, mask.at(mx, my) + g.at(x, y));
            }
        }
    }
    return cropToInk(mask, margin);
}

int TextPainter::inkWidth(const std::string& text, const TextStyle& style) const {
    return line(text, style, 0).width();
}

void TextPainter::paintMask(Picture& picture, const Mask& mask, int left, int top, const TextStyle& style,
                            bool wrap) const {
    auto place = [&](int x, int y) {
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again: -3 in a picture 256 wide becomes 253. Rows are not wrapped.
        int px = wrap ? ((left + x) % picture.width() + picture.width()) % picture.width() : left + x;
        return std::pair<int, int>(px, top + y);
    };
    if (style.glowRadius > 0) {
        Mask glow = mask.blurred(style.glowRadius);
        for (int y = 0; y < glow.height(); ++y) {
            for (int x = 0; x < glow.width(); ++x) {
                auto [px, py] = place(x, y);
                picture.blend(px, py, style.glow, std::min(1.0f, glow.at(x, y) * style.glowStrength));
            }
        }
    }
    for (int y = 0; y < mask.height(); ++y) {
        // The blend runs over the mask's full height, margins included.
        Colour fill = Colour::mix(style.top, style.bottom, static_cast<float>(y) / static_cast<float>(mask.height()));
        for (int x = 0; x < mask.width(); ++x) {
            auto [px, py] = place(x, y);
            picture.blend(px, py, fill, mask.at(x, y));
        }
    }
}

void TextPainter::paintCentred(Picture& picture, const std::string& text, float centreX, float centreY,
                               const TextStyle& requested) const {
    TextStyle style = requested;
    float ink = static_cast<float>(inkWidth(text, style));
    // Ink 300 wide with a limit of 200 turns a capHeight of 40 into about 26.7. Tracking follows,
    // being counted in cap heights.
    if (style.maxWidth > 0.0f && ink > style.maxWidth) style.capHeight *= style.maxWidth / ink;
    int margin = style.glowRadius * 3;
    Mask mask = line(text, style, margin);
    // The margin is equal on all sides, so centring the mask centres the ink.
    int left = static_cast<int>(std::round(centreX - static_cast<float>(mask.width()) / 2.0f));
    int top = static_cast<int>(std::round(centreY - static_cast<float>(mask.height()) / 2.0f));
    paintMask(picture, mask, left, top, style, false);
}
