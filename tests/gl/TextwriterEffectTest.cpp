/*
 * Runs a text effect on a real GL context and judges it by what reaches the window and the log.
 * The fixture registers a made-up font atlas, turns settings and constant tracks into an effect,
 * and the tests then draw it at chosen times. Pixels are sampled back as one character per text
 * cell, and the result is compared with a row built by the same alphabet, so a failure prints as
 * two readable strings. Other tests look at the generated lines, the GL state around a draw, and
 * the messages logged while the effect is being made. Log capture has to begin before the effect
 * is made, since those messages come from its init.
 */
#include "text/TextwriterEffect.h"

#include "EffectHarness.h"
#include "GLStateSnapshot.h"
#include "core/GLError.h"
#include "resources/FrameBufferObject.h"

#include "../support/CaptureLog.h"

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// The writer's box over the whole 256-pixel window: 32 cells of 8 pixels
// across, 13 rows of 2/13 downwards from y = 0.9. Glyphs are green.
const std::map<std::string, std::string> wholeWindow = {
    {"font", "font"},          {"boxsize_x", "2.0"}, {"boxsize_y", "2.0"}, {"position_x", "-1.0"},
    {"position_y", "0.9"},     {"color_r", "0.0"},   {"color_g", "1.0"},   {"color_b", "0.0"}};

// Pixel rows through the middle of the first two text rows.
constexpr int textRowPixels[] = {234, 214};

class TextwriterDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addFont();
    }

    // An atlas in the real one's layout whose glyph slots are opaque white
    // in the glyph rows (the top 40 of 64), so each glyph draws as a block.
    void addFont() {
        // Each texel starts white with alpha 0, and the loops below raise alpha alone. Outside the
        // glyph blocks the atlas is therefore transparent, not black.
        std::vector<RGBA> texels(2048 * 64, RGBA{255, 255, 255, 0});
        for (int g = 0; g < TextBox::glyphCount; ++g) {
            for (int y = 24; y < 64; ++y) {  // rows from the bottom
                // The column loop stops at the glyph's own width, so a narrow glyph gives a narrow
                // block. The tests type 'm', which fills its cell, so that the sample at the
                // cell's centre hits it.
                for (int x = 0; x < TextBox::glyphWidth(g); ++x) texels[y * 2048 + TextBox::glyphOffset(g) + x][3] = 255;
            }
        }
        addTexture("font", 2048, 64, texels);
    }

    // Makes the effect the way the demo system does, with constant tracks.
    TextwriterEffect& makeWriter(const std::string& text, float start, float random = 0.0f,
                                 const std::string& font = "font") {
        // Works on a copy, as the whole-window settings are shared by the tests. The order
        // matters: boxSize replaces the defaults first, then font and text are set last, so
        // boxSize cannot change those two.
        Settings settings = wholeWindow;
        for (const auto& [key, value] : boxSize) settings[key] = value;
        settings["font"] = font;
        settings["text"] = text;
        return makeEffect<TextwriterEffect>("writer", "TextwriterEffect", settings,
                                            constant({{"start", start}, {"random", random}}));
    }

    // One character per cell of a text row: 'g' glyph, 'c' cursor, '.' nothing.
    static std::string readRow(int pixelRow) {
        // The caller passes a pixel row inside the text row. The first text row starts at y = 0.9,
        // which is pixel 243.2 of 256, and is 2/13 high, about 19.7 pixels, so its middle is near
        // 233 and the next one's near 214.
        std::string cells;
        for (int cell = 0; cell < 32; ++cell) {
            // Samples the middle of each 8-pixel cell: x = 4 for cell 0, x = 252 for cell 31.
            const RGBA p = pixel(cell * 8 + 4, pixelRow);
            // Colours must match exactly. Anything else, such as a half-blended edge, becomes '?',
            // which cells() never produces, so it fails the comparison and shows where it
            // happened.
            cells += p == green ? 'g' : p == red ? 'c' : p == black ? '.' : '?';
        }
        return cells;
    }

    // Settings that replace the whole window's.
    Settings boxSize;
};

// Builds the expected string for readRow: cells(20, true) is 20 'g', one 'c' and 11 dots. Glyphs
// and cursor together must not exceed 32, because the padding length is unsigned and would wrap to
// a huge number.
std::string cells(int glyphs, bool cursor) {
    std::string row = std::string(glyphs, 'g') + (cursor ? "c" : "");
    return row + std::string(32 - row.size(), '.');
}

TEST_F(TextwriterDraw, TypesTheShareOfTheTextTheStartTrackSaysWithABlinkingCursor) {
    struct Case {
        const char* name;
        std::string text;
        float start;
        int32_t time;
        std::string row0, row1;
    };
    const std::string forty(40, 'm');  // "m" fills its cell
    const Case cases[] = {
        {"half of 40: 20 glyphs, then the cursor", forty, 0.5f, 75, cells(20, true), cells(0, false)},
        {"cursor off in the first half of its period", forty, 0.5f, 25, cells(20, false), cells(0, false)},
        {"2 shows all: 31 on the first row", forty, 2.0f, 75, cells(31, false), cells(9, true)},
        {"0 shows the cursor alone", forty, 0.0f, 75, cells(0, true), cells(0, false)},
        {"capitals take no room", "mMm", 1.0f, 75, cells(2, true), cells(0, false)},
        {"a bar starts a new line", "mm|m", 1.0f, 75, cells(2, false), cells(1, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so without the clear the glyphs of the case before would be
        // read as part of this one.
        glClear(GL_COLOR_BUFFER_BIT);
        makeWriter(c.text, c.start).draw(c.time, 16);
        EXPECT_EQ(readRow(textRowPixels[0]), c.row0);
        EXPECT_EQ(readRow(textRowPixels[1]), c.row1);
    }
}

TEST_F(TextwriterDraw, RandomHoldsAHundredLinesOfRecordsAndShowsOnePerFrameWhileItsTrackIsUp) {
    TextwriterEffect& writer = makeWriter("random", 1.0f, 1.0f);
    const std::vector<std::string>& lines = writer.getLines();
    ASSERT_EQ(lines.size(), 100u);
    const std::regex record("([0-9]+)\\.\\.\\.\\.\\.\\.(0|1|0\\.[0-9]+|[0-9.]+e-[0-9]+)\\|");
    // Runs on across lines and is not reset: the first line holds 5, 15, 30, 50 and 75, and the
    // second begins at 80.
    int counter = 0;
    for (const std::string& line : lines) {
        int records = 0;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), record); it != std::sregex_iterator(); ++it) {
            counter += 5 * (records + 1);  // the counter grows by 5, 10, 15, 20, 25
            EXPECT_EQ(std::stoi((*it)[1]), counter) << line;
            ++records;
        }
        EXPECT_EQ(records, 5) << line;
    }
    EXPECT_EQ(writer.getBox()->getText(), "random");
    for (int frame = 0; frame < 105; ++frame) {
        writer.draw(frame * 16, 16);
        EXPECT_EQ(writer.getBox()->getText(), lines[std::min(frame, 99)]) << "frame " << frame;
    }
}

TEST_F(TextwriterDraw, TheRandomTrackChangesNothingAtHalfOrForOtherTexts) {
    const struct {
        const char* text;
        float random;
    } cases[] = {{"random", 0.5f}, {"hello", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextwriterEffect& writer = makeWriter(c.text, 1.0f, c.random);
        // Draws several frames because the random text is swapped in by a draw, not at init.
        for (int frame = 0; frame < 3; ++frame) writer.draw(frame * 16, 16);
        EXPECT_EQ(writer.getBox()->getText(), c.text);
    }
}

TEST_F(TextwriterDraw, LeavesDepthTestLightingBlendingAndTexturingOffAndTheRestAsItWas) {
    TextwriterEffect& writer = makeWriter("state check", 1.0f);
    // Drawing inside a framebuffer object makes the check below tell a restored binding from one
    // reset to 0.
    FrameBufferObject target(64, 64, true, false);
    // Turns the switches on first, so one found off afterwards was turned off by the draw, and one
    // still on was left alone or restored. Texturing is the exception: it starts off and must end
    // off.
    for (GLenum capability : GLStateSnapshot::switches) glEnable(capability);
    glDisable(GL_TEXTURE_2D);
    target.bind();
    const GLStateSnapshot before = GLStateSnapshot::take();
    writer.draw(75, 16);
    const GLStateSnapshot after = GLStateSnapshot::take();
    target.unbind();
    for (GLenum capability : {GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_TEXTURE_2D}) {
        EXPECT_FALSE(after.enabled(capability)) << "capability " << capability;
    }
    EXPECT_TRUE(after.enabled(GL_CULL_FACE));
    EXPECT_TRUE(after.enabled(GL_FOG));
    // Equal stack depths show that each matrix push was matched by a pop.
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
    EXPECT_EQ(after.projection, before.projection);
    EXPECT_EQ(after.framebuffer, before.framebuffer);
    EXPECT_NE(after.framebuffer, 0);
    EXPECT_EQ(after.program, 0);
    EXPECT_EQ(after.texture, 0);
    EXPECT_TRUE(checkGLError("TextwriterEffect state test"));
}

TEST_F(TextwriterDraw, AMissingFontIsReportedAtInitAndNothingIsDrawn) {
    CaptureLog captured;
    TextwriterEffect& writer = makeWriter("hello", 1.0f, 0.0f, "nofont");
    EXPECT_EQ(captured.take(),
              "writer (TextwriterEffect): texture 'nofont' not found, not drawn\n");
    const GLStateSnapshot before = GLStateSnapshot::take();
    writer.draw(75, 16);
    EXPECT_EQ(GLStateSnapshot::take().on, before.on);
    // Time 75 is in the half of the period where the cursor shows, so an empty row proves that the
    // cursor is missing too, not just the glyphs.
    EXPECT_EQ(readRow(textRowPixels[0]), cells(0, false));
    EXPECT_TRUE(checkGLError("TextwriterEffect without font"));
}

// A box whose 13 rows hold glyphs under a pixel high on the screen, or that
// has no width, shows no text: said once, at init, naming the parameter.
TEST_F(TextwriterDraw, ABoxTooSmallForItsTextIsReportedAtInit) {
    // At 720 rows a pixel is 2/720, about 0.0028, in the box's units. The heights 0.32 and 0.3 lie
    // on either side of the limit this sets.
    screen.resize(1280, 720);
    const struct {
        const char* x;
        const char* y;
        std::string report;
    } cases[] = {
        {"2.0", "2.0", ""},
        {"1.0", "0.32", ""},  // glyphs of 0.0031, above a pixel's 0.0028
        {"1.0", "0.3", "writer (TextwriterEffect): parameter boxsize_y = 0.3 is smaller than 13 rows of text a pixel "
                       "high, no text shows\n"},
        {"1.0", "-1.0", "writer (TextwriterEffect): parameter boxsize_y = -1 is smaller than 13 rows of text a pixel "
                        "high, no text shows\n"},
        {"0.0", "2.0", "writer (TextwriterEffect): parameter boxsize_x = 0 leaves the text no width, no text shows\n"},
    };
    for (const auto& c : cases) {
        // Read by makeWriter below, so it must be set before that call. Assigning the whole map
        // drops the sizes of the previous case.
        boxSize = {{"boxsize_x", c.x}, {"boxsize_y", c.y}};
        CaptureLog captured;
        makeWriter("hello", 1.0f);
        EXPECT_EQ(captured.take(), c.report) << c.x << " x " << c.y;
    }
}

}  // namespace
