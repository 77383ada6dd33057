// TextBox: text set in a bitmap font inside a box of character cells, drawn
// over the frame in device coordinates. The font is a 2048-pixel-wide atlas
// of 44 glyphs side by side (lower-case letters, digits, ". , ! ? + - :" and
// the space, each as wide as its table entry, one free column between), in
// the top 40 of its 64 rows. Each glyph takes its share of a cell, the
// widest ("m", "w") a whole cell; "|" starts a new line, characters the font
// lacks (capitals among them) are skipped without taking room. In typing
// mode only the revealed part of the text shows, followed by a blinking red
// block cursor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Texture;

class TextBox {
public:
    static constexpr int glyphCount = 44;
    static constexpr int fontWidth = 2048;
    // The glyph of a cell that is the cursor.
    static constexpr int cursor = -1;

    // One rectangle of a draw in device coordinates: a glyph or the cursor.
    struct Cell {
        int glyph;
        float left, top, right, bottom;
    };

    // The glyph of a character code, or -1 when the font has none.
    static int glyphOf(unsigned char code);
    // Width in font pixels and first column of a glyph in the atlas.
    static int glyphWidth(int glyph);
    static int glyphOffset(int glyph);

    // The font is not owned.
    explicit TextBox(Texture* font);

    void setText(const std::string& value) { text = value; }
    const std::string& getText() const { return text; }
    void setOrigin(float x, float y);
    void setBoxSize(float width, float height);
    void setColour(float r, float g, float b);
    // At least one column and one row.
    void setGrid(int columns, int rows);
    void setMargin(float value) { margin = value; }
    void setShowBox(bool show) { showBox = show; }
    void setTyping(bool value) { typing = value; }
    // At least 1 ms.
    void setBlinkPeriod(int ms);

    // How high a glyph of one row is, in device units: its cell less the
    // insets and the drop of its foot. At or below zero nothing shows.
    float glyphHeight() const;

    // The cells a draw with this reveal (0 to 1 of the text, typing mode
    // only) at this time would draw, in drawing order. Needs no GL.
    std::vector<Cell> layout(float reveal, int32_t time);
    void draw(float reveal, int32_t time);

private:
    float cellWidth() const;
    float cellHeight() const;
    size_t shownCharacters(float reveal) const;
    bool cursorShown(int32_t time) const;
    void place(unsigned char code, std::vector<Cell>& cells);
    Cell cellAtPen(int glyph, float width) const;
    void advancePen(float width);
    void newLine();

    void beginState() const;
    void drawBox() const;
    void drawGlyphs(const std::vector<Cell>& cells) const;
    void drawCursor(const Cell& cell) const;
    void endState() const;

    Texture* font;
    std::string text;
    float originX = -1.0f;
    float originY = 0.9f;
    float boxWidth = 2.0f;
    float boxHeight = 2.0f;
    std::array<float, 3> colour = {0.0f, 0.0f, 0.0f};
    int columns = 20;
    int rows = 20;
    float margin = 0.0f;
    bool showBox = true;
    bool typing = false;
    int blinkPeriod = 100;
    // Layout state, reset at every draw.
    float penX = 0.0f;
    int column = 0;
    int row = 0;
};
