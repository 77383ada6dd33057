// FontAtlasLayout: where each glyph of the text writer's font lives in its
// 2048-pixel-wide atlas. The order, widths and one-pixel gaps are the ones
// the text writer reads the atlas by: lower-case letters, digits, then
// ". , ! ? + - :" and the space. Glyphs fill the top 40 of 64 rows (texture
// t from 0.375 to 1, with t = 1 at the top of the picture).
#pragma once

#include <string>

class FontAtlasLayout {
public:
    static constexpr int atlasWidth = 2048;
    static constexpr int atlasHeight = 64;
    static constexpr int glyphRows = 40;

    static const std::string& characters();
    static int glyphCount();
    // Width in atlas pixels of glyph g (0 .. glyphCount()-1).
    static int width(int glyph);
    // First atlas column of glyph g: the previous glyph's offset + width + 1.
    static int offset(int glyph);
};
