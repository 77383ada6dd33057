#include "forge/font/FontAtlas.h"
#include "forge/font/FontAtlasLayout.h"
#include "text/TextBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The slots are the ones the text writer reads: each character's glyph at
// the writer's width, side by side with a free column between.
TEST(FontAtlasLayout, HoldsTheWritersGlyphsInItsOrderAndWidths) {
    ASSERT_EQ(FontAtlasLayout::glyphCount(), TextBox::glyphCount);
    EXPECT_EQ(FontAtlasLayout::characters(), "abcdefghijklmnopqrstuvwxyz0123456789.,!?+-: ");
    int column = 0;
    for (int g = 0; g < FontAtlasLayout::glyphCount(); ++g) {
        const unsigned char c = FontAtlasLayout::characters()[g];
        EXPECT_EQ(TextBox::glyphOf(c), g) << "'" << c << "'";
        EXPECT_EQ(FontAtlasLayout::width(g), TextBox::glyphWidth(g)) << "glyph " << g << " '" << c << "'";
        EXPECT_EQ(FontAtlasLayout::offset(g), column) << "glyph " << g;
        column += TextBox::glyphWidth(g) + 1;
    }
    // The digits start after 22 letters of 40, i 17, j 28, m and w 52, each with its gap.
    EXPECT_EQ(FontAtlasLayout::offset(26), 1055);
    EXPECT_LE(column, FontAtlasLayout::atlasWidth);
}

class FontAtlasPainting : public testing::Test {
protected:
    static void SetUpTestSuite() {
        FontRasterizer font;
        ASSERT_TRUE(font.load(HALVANE_FONT)) << font.message();
        ASSERT_TRUE(FontAtlas::paint(font, atlas)) << font.message();
    }

    // Sum of coverage in a block of columns over all rows.
    static float inkIn(int firstColumn, int columns, int firstRow, int rows) {
        float ink = 0.0f;
        for (int y = firstRow; y < firstRow + rows; ++y) {
            for (int x = firstColumn; x < firstColumn + columns; ++x) ink += atlas.at(x, y).a;
        }
        return ink;
    }

    static Picture atlas;
};

Picture FontAtlasPainting::atlas(1, 1);

TEST_F(FontAtlasPainting, IsTwoThousandFortyEightPixelsWideWithWhiteGlyphs) {
    EXPECT_EQ(atlas.width(), 2048);
    EXPECT_EQ(atlas.height(), 64);
    for (int y = 0; y < atlas.height(); ++y) {
        for (int x = 0; x < atlas.width(); ++x) {
            const Colour& c = atlas.at(x, y);
            ASSERT_TRUE(c.r == 1.0f && c.g == 1.0f && c.b == 1.0f) << x << "," << y;
        }
    }
}

// Each glyph's slot as the text writer reads it from the atlas.
TEST_F(FontAtlasPainting, KeepsEveryGlyphInsideItsSlotAndTheTopForty) {
    const int rows = FontAtlasLayout::glyphRows;
    EXPECT_EQ(inkIn(0, atlas.width(), rows, atlas.height() - rows), 0.0f) << "ink below the glyph rows";
    for (int g = 0; g < TextBox::glyphCount; ++g) {
        const int left = TextBox::glyphOffset(g);
        const int width = TextBox::glyphWidth(g);
        const bool space = g == TextBox::glyphOf(' ');
        EXPECT_EQ(inkIn(left, width, 0, rows) > 1.0f, !space) << "glyph " << g;
        // The column after each slot is the gap to the next glyph.
        if (left + width < atlas.width()) {
            EXPECT_EQ(inkIn(left + width, 1, 0, rows), 0.0f) << "after glyph " << g;
        }
    }
    const int end = TextBox::glyphOffset(TextBox::glyphCount - 1) + TextBox::glyphWidth(TextBox::glyphCount - 1);
    EXPECT_EQ(inkIn(end, atlas.width() - end, 0, rows), 0.0f) << "ink after the last glyph";
}

TEST(FontRasterizer, NamesAMissingOrBrokenFontFile) {
    FontRasterizer font;
    EXPECT_FALSE(font.load("/nonexistent/font.ttf"));
    EXPECT_EQ(font.message(), "/nonexistent/font.ttf: cannot read the font");
    EXPECT_FALSE(font.load(HALVANE_SCORE));
    EXPECT_EQ(font.message(), std::string(HALVANE_SCORE) + ": not a TrueType font");
}

}  // namespace

// The writer draws the six-pixel slots under two screen pixels wide at 720p:
// a dot inked in the middle four columns alone thins to under a pixel.
TEST_F(FontAtlasPainting, InksEveryColumnOfTheNarrowSlots) {
    for (char c : std::string(".,:")) {
        const int g = TextBox::glyphOf(static_cast<unsigned char>(c));
        const int left = TextBox::glyphOffset(g);
        for (int x = 0; x < TextBox::glyphWidth(g); ++x) {
            EXPECT_GT(inkIn(left + x, 1, 0, FontAtlasLayout::glyphRows), 1.0f) << "'" << c << "' column " << x;
        }
    }
}
