#include "text/TextBox.h"

#include "forge/font/FontAtlasLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The writer reads the atlas the forge paints: same glyphs, order, widths and columns.
TEST(TextBoxGlyphs, MatchTheForgesFontAtlas) {
    ASSERT_EQ(FontAtlasLayout::glyphCount(), TextBox::glyphCount);
    EXPECT_EQ(FontAtlasLayout::atlasWidth, TextBox::fontWidth);
    // The glyphs fill t from 0.375 to 1: the top 40 of 64 rows.
    EXPECT_FLOAT_EQ(1.0f - static_cast<float>(FontAtlasLayout::glyphRows) / FontAtlasLayout::atlasHeight, 0.375f);
    for (int g = 0; g < TextBox::glyphCount; ++g) {
        const unsigned char c = FontAtlasLayout::characters()[g];
        EXPECT_EQ(TextBox::glyphOf(c), g) << "'" << c << "'";
        EXPECT_EQ(TextBox::glyphWidth(g), FontAtlasLayout::width(g)) << "glyph " << g;
        EXPECT_EQ(TextBox::glyphOffset(g), FontAtlasLayout::offset(g)) << "glyph " << g;
    }
    EXPECT_LE(TextBox::glyphOffset(43) + TextBox::glyphWidth(43), TextBox::fontWidth);
}

TEST(TextBoxGlyphs, MapEveryOtherCodeToNothingButLineEndsAndTheBrace) {
    int mapped = 0;
    for (int code = 0; code < 256; ++code) {
        const int glyph = TextBox::glyphOf(static_cast<unsigned char>(code));
        if (code == '\n' || code == '\r' || code == '{') {
            EXPECT_EQ(glyph, 28) << code;
        } else if (FontAtlasLayout::characters().find(static_cast<char>(code)) == std::string::npos) {
            EXPECT_EQ(glyph, -1) << code;
        }
        if (glyph >= 0) ++mapped;
    }
    EXPECT_EQ(mapped, TextBox::glyphCount + 3);
}

// A box of 32 x 10 cells over 3.2 x 2: cells 0.1 x 0.2, glyph rows from
// y = 1 down, so pen positions are easy to read.
class TextBoxLayout : public testing::Test {
protected:
    TextBoxLayout() : box(nullptr) {
        box.setOrigin(-1.6f, 1.0f);
        box.setBoxSize(3.2f, 2.0f);
        box.setGrid(32, 10);
        box.setTyping(true);
    }

    static int glyphs(const std::vector<TextBox::Cell>& cells) {
        int count = 0;
        for (const TextBox::Cell& cell : cells) count += cell.glyph != TextBox::cursor;
        return count;
    }

    static bool hasCursor(const std::vector<TextBox::Cell>& cells) {
        return !cells.empty() && cells.back().glyph == TextBox::cursor;
    }

    // Pen x of a cell (its left edge less the 3% inset) and its text row.
    static float penX(const TextBox::Cell& cell) { return cell.left - 0.003f; }
    static int rowOf(const TextBox::Cell& cell) { return static_cast<int>(std::lround((1.0f - 0.006f - cell.top) / 0.2f)); }

    TextBox box;
};

TEST_F(TextBoxLayout, RevealsTheShareOfTheTextTheTrackSaysAndPutsTheCursorAfterIt) {
    struct Case {
        float reveal;
        int glyphs;
    };
    const Case cases[] = {{0.5f, 20}, {0.0f, 0}, {-1.0f, 0}, {NAN, 0}, {0.51f, 20}, {1.0f, 40}, {2.0f, 40}};
    box.setText(std::string(40, 'o'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reveal);
        const std::vector<TextBox::Cell> cells = box.layout(c.reveal, 75);
        EXPECT_EQ(glyphs(cells), c.glyphs);
        ASSERT_TRUE(hasCursor(cells));
        // "o" is 40 of 52 pixels: the pen moves 40/52 of a cell per glyph.
        EXPECT_NEAR(penX(cells.back()), -1.6f + 0.1f * 40.0f / 52.0f * static_cast<float>(c.glyphs), 1e-4f);
    }
}

TEST_F(TextBoxLayout, TheCursorShowsInTheSecondHalfOfEachBlinkPeriod) {
    struct Case {
        int32_t time;
        bool shown;
    };
    // Frames 16 ms apart.
    const Case cases[] = {{0, false}, {16, false}, {48, false}, {64, true}, {96, true}, {112, false}, {150, true}};
    box.setText("ok");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const std::vector<TextBox::Cell> cells = box.layout(1.0f, c.time);
        EXPECT_EQ(hasCursor(cells), c.shown);
        EXPECT_EQ(glyphs(cells), 2);
    }
}

TEST_F(TextBoxLayout, GlyphsTakeTheirShareOfACellAndUnknownCodesTakeNone) {
    struct Case {
        std::string text;
        int glyphs;
        float penAfter;  // in cells
    };
    const Case cases[] = {
        {"m", 1, 1.0f},
        {"i", 1, 17.0f / 52.0f},
        {"mMm", 2, 2.0f},  // no capitals in the font
        {"a_b", 2, 80.0f / 52.0f},
        {std::string("a\xc3") + "b", 2, 80.0f / 52.0f},  // bytes 128 .. 254 are skipped
        {"\n", 1, 40.0f / 52.0f},                      // a line feed shows glyph 28
        {". :", 3, 40.0f / 52.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box.setText(c.text);
        const std::vector<TextBox::Cell> cells = box.layout(1.0f, 75);
        EXPECT_EQ(glyphs(cells), c.glyphs);
        EXPECT_NEAR(penX(cells.back()), -1.6f + 0.1f * c.penAfter, 1e-4f);
    }
}

TEST_F(TextBoxLayout, PlacesAGlyphInsetInItsCellWithTheFootDropped) {
    box.setText("mi");
    const std::vector<TextBox::Cell> cells = box.layout(1.0f, 0);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].glyph, 12);
    EXPECT_NEAR(cells[0].left, -1.6f + 0.003f, 1e-5f);
    EXPECT_NEAR(cells[0].right, -1.6f + 0.1f - 0.003f, 1e-5f);
    EXPECT_NEAR(cells[0].top, 1.0f - 0.006f, 1e-5f);
    EXPECT_NEAR(cells[0].bottom, 1.0f + 0.006f - 0.2f + 0.02f, 1e-5f);
    EXPECT_EQ(cells[1].glyph, 8);
    EXPECT_NEAR(cells[1].right - cells[1].left, 0.1f * 17.0f / 52.0f - 0.006f, 1e-5f);
}

TEST_F(TextBoxLayout, BreaksLinesAtABarAndOneCellBeforeTheRightEdge) {
    box.setText("ab|c" + std::string(40, 'm') + "|||");
    const std::vector<TextBox::Cell> cells = box.layout(1.0f, 75);
    ASSERT_EQ(glyphs(cells), 43);
    EXPECT_EQ(rowOf(cells[1]), 0);
    EXPECT_EQ(rowOf(cells[2]), 1);
    EXPECT_NEAR(penX(cells[2]), -1.6f, 1e-5f);
    // Row 1 ends with the "m" that takes the pen to within a cell of the
    // edge (31.77 of 32 cells): "c" and 31 "m"; the other 9 go on row 2.
    EXPECT_EQ(rowOf(cells[33]), 1);
    EXPECT_EQ(rowOf(cells[34]), 2);
    EXPECT_NEAR(penX(cells[34]), -1.6f, 1e-5f);
    EXPECT_EQ(rowOf(cells.back()), 5);
    EXPECT_NEAR(penX(cells.back()), -1.6f, 1e-5f);
}

TEST_F(TextBoxLayout, WithoutTypingShowsAtMostTheCellsWorthOfTextAndNoCursor) {
    box.setTyping(false);
    box.setGrid(4, 2);
    box.setText(std::string(20, '|') + "abcdefghij");
    EXPECT_EQ(glyphs(box.layout(0.0f, 75)), 0);  // the first 8 characters are all line breaks
    box.setText("abcdefghij");
    const std::vector<TextBox::Cell> cells = box.layout(0.0f, 75);
    EXPECT_EQ(glyphs(cells), 8);
    EXPECT_FALSE(hasCursor(cells));
}

// A glyph is its cell's height less 3% above and below and a 0.02 foot: in
// 13 rows, a box 0.3 high leaves glyphs under 0.002 (less than a pixel at
// 720 rows), and one 0.27 high leaves none.
TEST_F(TextBoxLayout, AGlyphIsItsCellLessTheInsetsAndTheFoot) {
    const struct {
        float height;
        int rows;
        float glyph;
    } cases[] = {{2.0f, 10, 0.168f}, {0.3f, 13, 0.001692f}, {0.27f, 13, -0.000477f}, {0.0f, 13, -0.02f}};
    for (const auto& c : cases) {
        box.setBoxSize(1.0f, c.height);
        box.setGrid(32, c.rows);
        EXPECT_NEAR(box.glyphHeight(), c.glyph, 1e-5f) << c.height;
    }
}

TEST_F(TextBoxLayout, TheByte255IsDrawnAsTheDigitSix) {
    box.setText("\xff");
    const std::vector<TextBox::Cell> cells = box.layout(1.0f, 0);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].glyph, TextBox::glyphOf('6'));
}

}  // namespace
