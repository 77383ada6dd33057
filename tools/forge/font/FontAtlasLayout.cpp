/*
 * Derives the whole layout from one ordered string: a glyph's index there selects its width, and
 * the widths before it add up to its column.
 */
#include "forge/font/FontAtlasLayout.h"

const std::string& FontAtlasLayout::characters() {
    static const std::string order = "abcdefghijklmnopqrstuvwxyz0123456789.,!?+-: ";
    return order;
}

int FontAtlasLayout::glyphCount() {
    return static_cast<int>(characters().size());
}

int FontAtlasLayout::width(int glyph) {
    switch (characters()[glyph]) {
    case 'i': case '!': case '-': return 17;
    case 'j': case '1': case ' ': return 28;
    case 'm': case 'w': return 52;
    case '.': case ',': case ':': return 6;
    case '+': return 18;
    default: return 40;
    }
}

int FontAtlasLayout::offset(int glyph) {
    int column = 0;
    // The gap follows each slot: 'a' starts at 0 and is 40 wide, so 'b' starts at 41.
    for (int g = 0; g < glyph; ++g) column += width(g) + 1;
    return column;
}
