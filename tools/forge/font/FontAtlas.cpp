#include "forge/font/FontAtlas.h"

#include "forge/font/FontAtlasLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float stretch = 1.2f;  // a little wider than drawn: the writer's cells are wide
constexpr int margin = 1;        // free rows and columns around the ink, so filtering stays inside the slot
// The writer draws the narrowest slots (". , :") under two screen pixels wide
// at 720p: their ink is drawn wide and fills the whole slot, or it would thin
// to under a pixel. The gap column after every slot keeps the filter off the
// neighbour.
constexpr int narrowSlot = 6;

// Highest and lowest ink row of all glyphs, relative to the baseline, at the given scale.
void inkSpan(const FontRasterizer& font, float scale, int& top, int& bottom) {
    top = 0;
    bottom = 0;
    for (char c : FontAtlasLayout::characters()) {
        GlyphImage image = font.glyph(c, scale, scale, 0.0f);
        if (image.mask.height() == 0) continue;
        top = std::min(top, image.top);
        bottom = std::max(bottom, image.top + image.mask.height());
    }
}

}  // namespace

bool FontAtlas::paint(FontRasterizer& font, Picture& atlas) {
    if (!font.covers(FontAtlasLayout::characters())) return false;
    atlas = Picture(FontAtlasLayout::atlasWidth, FontAtlasLayout::atlasHeight, palette::white.withAlpha(0.0f));
    // Fit the tallest ascender and the deepest descender into the glyph rows.
    float scale = font.scaleForHeight(FontAtlasLayout::glyphRows);
    int top = 0;
    int bottom = 0;
    inkSpan(font, scale, top, bottom);
    scale *= static_cast<float>(FontAtlasLayout::glyphRows - 2 * margin) / static_cast<float>(bottom - top);
    inkSpan(font, scale, top, bottom);
    int baseline = margin - top;
    for (int g = 0; g < FontAtlasLayout::glyphCount(); ++g) placeGlyph(font, g, scale, baseline, atlas);
    return true;
}

void FontAtlas::placeGlyph(const FontRasterizer& font, int glyph, float scale, int baseline, Picture& atlas) {
    char c = FontAtlasLayout::characters()[glyph];
    int slot = FontAtlasLayout::width(glyph);
    const bool narrow = slot <= narrowSlot;
    int room = narrow ? slot : slot - 2 * margin;
    float scaleX = scale * (narrow ? 3.0f : stretch);
    GlyphImage image = font.glyph(c, scaleX, scale, 0.0f);
    while (image.mask.width() > room) {
        scaleX *= static_cast<float>(room) / static_cast<float>(image.mask.width() + 1);
        image = font.glyph(c, scaleX, scale, 0.0f);
    }
    int left = FontAtlasLayout::offset(glyph) + (slot - image.mask.width()) / 2;
    for (int y = 0; y < image.mask.height(); ++y) {
        int row = baseline + image.top + y;
        if (row < 0 || row >= FontAtlasLayout::glyphRows) continue;
        for (int x = 0; x < image.mask.width(); ++x) {
            atlas.at(left + x, row).a = image.mask.at(x, y);
        }
    }
}
