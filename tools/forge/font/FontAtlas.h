// FontAtlas: paints the text writer's font atlas from a TrueType font: white
// glyphs whose alpha is their coverage, each centred in its slot of the
// layout and squeezed sideways where the slot is narrower than the glyph.
#pragma once

#include "forge/font/FontRasterizer.h"
#include "forge/pictures/Picture.h"

class FontAtlas {
public:
    // False, with the rasteriser's message, when the font lacks a glyph.
    static bool paint(FontRasterizer& font, Picture& atlas);

private:
    static void placeGlyph(const FontRasterizer& font, int glyph, float scale, int baseline, Picture& atlas);
};
