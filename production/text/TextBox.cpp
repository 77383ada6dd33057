#include "TextBox.h"

#include "core/DeviceSpace.h"
#include "resources/Texture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// The widest glyph, "m" or "w", fills a whole cell.
constexpr float widestGlyph = 52.0f;
// Glyphs fill the atlas from t = 0.375 up to its top.
constexpr float glyphBottomT = 0.375f;
// Each cell keeps 3% of its width and height free on every side; the glyph's
// foot moves 0.02 down.
constexpr float cellInset = 0.03f;
constexpr float footDrop = 0.02f;
// The byte 255 is drawn as this digit.
constexpr unsigned char byte255Glyph = '6';

const std::array<int, TextBox::glyphCount>& glyphOffsets() {
    static const std::array<int, TextBox::glyphCount> offsets = [] {
        std::array<int, TextBox::glyphCount> table{};
        for (int g = 1; g < TextBox::glyphCount; ++g) table[g] = table[g - 1] + TextBox::glyphWidth(g - 1) + 1;
        return table;
    }();
    return offsets;
}

}  // namespace

// Line feed, carriage return and "{" show glyph 28, the font's "2".
int TextBox::glyphOf(unsigned char code) {
    if (code >= 'a' && code <= 'z') return code - 'a';
    if (code >= '0' && code <= '9') return 26 + (code - '0');
    switch (code) {
    case '.': return 36;
    case ',': return 37;
    case '!': return 38;
    case '?': return 39;
    case '+': return 40;
    case '-': return 41;
    case ':': return 42;
    case ' ': return 43;
    case '\n': case '\r': case '{': return 28;
    default: return -1;
    }
}

int TextBox::glyphWidth(int glyph) {
    switch (glyph) {
    case 8: case 38: case 41: return 17;   // i ! -
    case 9: case 27: case 43: return 28;   // j 1 space
    case 12: case 22: return 52;           // m w
    case 36: case 37: case 42: return 6;   // . , :
    case 40: return 18;                    // +
    default: return 40;
    }
}

int TextBox::glyphOffset(int glyph) { return glyphOffsets()[glyph]; }

TextBox::TextBox(Texture* font) : font(font) {}

void TextBox::setOrigin(float x, float y) {
    originX = x;
    originY = y;
}

void TextBox::setBoxSize(float width, float height) {
    boxWidth = width;
    boxHeight = height;
}

void TextBox::setColour(float r, float g, float b) { colour = {r, g, b}; }

void TextBox::setGrid(int columnCount, int rowCount) {
    columns = std::max(columnCount, 1);
    rows = std::max(rowCount, 1);
}

void TextBox::setBlinkPeriod(int ms) { blinkPeriod = std::max(ms, 1); }

float TextBox::cellWidth() const { return boxWidth / static_cast<float>(columns); }

float TextBox::cellHeight() const { return boxHeight / static_cast<float>(rows); }

float TextBox::glyphHeight() const { return cellHeight() * (1.0f - 2.0f * cellInset) - footDrop; }

// Typing shows the first part of the text; otherwise as much as the cells hold.
size_t TextBox::shownCharacters(float reveal) const {
    if (!typing) return std::min(text.size(), static_cast<size_t>(columns) * static_cast<size_t>(rows));
    if (!(reveal > 0.0f)) return 0;
    return static_cast<size_t>(std::floor(static_cast<float>(text.size()) * std::min(reveal, 1.0f)));
}

// On in the second half of every blink period.
bool TextBox::cursorShown(int32_t time) const {
    const auto period = static_cast<uint32_t>(blinkPeriod);
    return static_cast<uint32_t>(time) % period >= period / 2;
}

std::vector<TextBox::Cell> TextBox::layout(float reveal, int32_t time) {
    penX = originX;
    column = 0;
    row = 0;
    std::vector<Cell> cells;
    const size_t count = shownCharacters(reveal);
    for (size_t i = 0; i < count; ++i) place(static_cast<unsigned char>(text[i]), cells);
    if (typing && cursorShown(time)) cells.push_back(cellAtPen(cursor, cellWidth()));
    return cells;
}

// Bytes from 128 to 254 lie outside the glyph map and are skipped like
// any code the font lacks.
void TextBox::place(unsigned char code, std::vector<Cell>& cells) {
    if (code == '|') {
        newLine();
        return;
    }
    if (code == 255) code = byte255Glyph;
    const int glyph = glyphOf(code);
    if (glyph < 0) return;
    const float width = cellWidth() * static_cast<float>(glyphWidth(glyph)) / widestGlyph;
    cells.push_back(cellAtPen(glyph, width));
    advancePen(width);
}

TextBox::Cell TextBox::cellAtPen(int glyph, float width) const {
    const float w = cellWidth();
    const float h = cellHeight();
    const float penY = originY - static_cast<float>(row) * h;
    return {glyph, penX + cellInset * w, penY - cellInset * h, penX - cellInset * w + width,
            penY + cellInset * h - h + footDrop};
}

// A line ends when the pen comes within one cell of the box's right edge.
void TextBox::advancePen(float width) {
    penX += width;
    column += 1;
    if (std::fabs(penX - originX) >= boxWidth - cellWidth()) newLine();
}

void TextBox::newLine() {
    column = 0;
    penX = originX;
    row += 1;
}

void TextBox::beginState() const {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    DeviceSpace::begin();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// A half-transparent black backing with a white frame, margin outside the text area.
void TextBox::drawBox() const {
    const float left = originX - margin;
    const float right = originX + boxWidth + margin;
    const float top = originY + margin;
    const float bottom = originY - boxHeight - margin;
    const auto corners = [&] {
        glVertex2f(left, top);
        glVertex2f(left, bottom);
        glVertex2f(right, bottom);
        glVertex2f(right, top);
    };
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glBegin(GL_QUADS);
    corners();
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    corners();
    glEnd();
}

// All glyphs in one pass over the bound font; the cursor has no texture.
void TextBox::drawGlyphs(const std::vector<Cell>& cells) const {
    glColor3f(colour[0], colour[1], colour[2]);
    font->setWrap(GL_CLAMP_TO_BORDER);
    font->bind();
    glBegin(GL_QUADS);
    for (const Cell& cell : cells) {
        if (cell.glyph == cursor) continue;
        const float s0 = static_cast<float>(glyphOffset(cell.glyph)) / fontWidth;
        const float s1 = s0 + static_cast<float>(glyphWidth(cell.glyph)) / fontWidth;
        glTexCoord2f(s0, 1.0f);
        glVertex2f(cell.left, cell.top);
        glTexCoord2f(s0, glyphBottomT);
        glVertex2f(cell.left, cell.bottom);
        glTexCoord2f(s1, glyphBottomT);
        glVertex2f(cell.right, cell.bottom);
        glTexCoord2f(s1, 1.0f);
        glVertex2f(cell.right, cell.top);
    }
    glEnd();
    font->unbind();
}

void TextBox::drawCursor(const Cell& cell) const {
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(cell.left, cell.top);
    glVertex2f(cell.left, cell.bottom);
    glVertex2f(cell.right, cell.bottom);
    glVertex2f(cell.right, cell.top);
    glEnd();
}

// Lighting and the depth test stay off for whatever overlays follow.
void TextBox::endState() const {
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    DeviceSpace::end();
}

void TextBox::draw(float reveal, int32_t time) {
    const std::vector<Cell> cells = layout(reveal, time);
    beginState();
    if (showBox) drawBox();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    drawGlyphs(cells);
    if (!cells.empty() && cells.back().glyph == cursor) drawCursor(cells.back());
    endState();
}
