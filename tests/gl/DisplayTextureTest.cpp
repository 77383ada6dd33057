/*
 * Draws textured layers into the window and reads single pixels back to check placement, blending,
 * scrolling, shader choice and the GL state left behind. The fixture sets a projection that makes
 * pixel positions easy to compute; a test then adds the texture "card", makes a layer from tracks
 * and settings, draws it and probes the result. The texture has to be in the pool before the layer
 * is made, because the layer looks it up at init. The scroll offset lives in the layer, so the
 * scroll tests draw one layer repeatedly, while the other tests can make a new one for each case.
 */
#include "passes/DisplayTexture.h"

#include "EffectHarness.h"
#include "core/GLError.h"

#include "../support/CaptureLog.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// A layer of the window is drawn under an orthographic projection of
// -2..+2 in x and y, so the unmoved rectangle (-1..+1) covers the middle
// half of the 256 x 256 window: pixels 64 to 191.
class DisplayTextureDraw : public EffectHarness {
protected:
    // Window pixel coordinates, counted from the bottom left, and the colour expected there.
    struct Probe {
        int x, y;
        RGBA colour;
    };
    // In a probe: any colour but the cleared black.
    static constexpr RGBA anyTexel{1, 1, 1, 1};

    void SetUp() override {
        EffectHarness::SetUp();
        glMatrixMode(GL_PROJECTION);
        // glOrtho multiplies the current matrix, so the projection must still be the identity
        // here. A point x then lands on pixel 128 + 64 * x: -1 on 64, +1 on 192.
        glOrtho(-2.0, 2.0, -2.0, 2.0, -10.0, 10.0);
        // Back to model-view, so that later matrix calls do not change the projection.
        glMatrixMode(GL_MODELVIEW);
    }

    static bool shows(const RGBA& seen, const RGBA& expected) {
        // The marker colour asks only that something was drawn, for jittered rectangles whose
        // exact texel is unknown. Other colours are compared with near, which allows for rounding.
        return expected == anyTexel ? seen != black : near(seen, expected);
    }

    // Four texels: red bottom-left, green bottom-right, blue top-left, white top-right.
    void addQuadrants() { addTexture("card", 2, 2, {red, green, blue, white}); }

    // Left texel red, right texel green.
    void addStripe() { addTexture("card", 2, 1, {red, green}); }

    // A program whose fragments show the alpha of its "color" uniform as grey.
    void addAlphaShader(const std::string& name) {
        // ftransform applies the fixed-function matrices, so the layer is placed as without a
        // shader. The fragments ignore the texture, so the grey can come from the uniform alone.
        addShader(name, "void main() { gl_Position = ftransform(); }",
                  "uniform vec4 color;\n"
                  "void main() { gl_FragColor = vec4(color.aaa, 1.0); }");
    }

    // A layer of the texture "card" unless the settings name another.
    DisplayTexture& makeLayer(const Keys& keys, Settings settings = {}) {
        // emplace leaves an existing key alone, so a caller's own "texture" wins over "card".
        settings.emplace("texture", "card");
        return makeEffect<DisplayTexture>("title", "DisplayTexture", settings, keys);
    }
};

TEST_F(DisplayTextureDraw, TracksPlaceSizeAndTurnTheRectangle) {
    struct PlacementCase {
        const char* name;
        Keys keys;
        std::vector<Probe> probes;
    };
    // With pos.x 0.5 and size.x -0.5 the half width is 0.5 and the rectangle spans 0 to 1, pixels
    // 128 to 192, hence black at 124 and 196. For depth, 10.5 - 1 = 9.5 lies inside the limit of
    // 10 and 11.5 - 1 = 10.5 outside. In the jitter cases a position of 5 would be out of view, so
    // a hit at the centre proves the override; a shift of up to 0.25 still leaves a half width of
    // 0.5 over the centre.
    const PlacementCase cases[] = {
        {"no keys: -1..+1, texture upright",
         {},
         {{80, 80, red}, {176, 80, green}, {80, 176, blue}, {176, 176, white}, {60, 128, black}, {196, 128, black}}},
        {"pos.x moves the centre, size.x is the half width minus one",
         constant({{"pos.x", 0.5f}, {"size.x", -0.5f}}),
         {{124, 128, black}, {132, 100, red}, {188, 100, green}, {196, 128, black}}},
        {"rot.z turns counter-clockwise in degrees",
         constant({{"rot.z", 90.0f}}),
         {{176, 80, red}, {176, 176, green}, {80, 80, blue}, {80, 176, white}}},
        {"pos.z - 1 inside the far side of the view", constant({{"pos.z", 10.5f}}), {{160, 160, white}}},
        {"pos.z - 1 past it", constant({{"pos.z", 11.5f}}), {{160, 160, black}}},
        {"rndpos.y jitters x within its value and overrides pos.x",
         constant({{"rndpos.y", 0.25f}, {"pos.x", 5.0f}, {"size.x", -0.5f}}),
         {{128, 128, anyTexel}}},
        {"rndpos.x jitters y within its value and overrides pos.y",
         constant({{"rndpos.x", 0.25f}, {"pos.y", 5.0f}, {"size.y", -0.5f}}),
         {{128, 128, anyTexel}}},
        {"rndpos.y leaves pos.y in force", constant({{"rndpos.y", 0.25f}, {"pos.y", 5.0f}}), {{128, 128, black}}},
    };
    addQuadrants();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several frames, so the jitter cases see several random centres.
        for (int frame = 0; frame < 8; ++frame) {
            // Without the clear, a rectangle left by an earlier frame or case could satisfy a
            // probe.
            glClear(GL_COLOR_BUFFER_BIT);
            makeLayer(c.keys).draw(0, 20);
            for (const Probe& probe : c.probes) {
                EXPECT_TRUE(shows(pixel(probe.x, probe.y), probe.colour)) << "at " << probe.x << ", " << probe.y;
            }
        }
    }
}

TEST_F(DisplayTextureDraw, OnlyOneAndTrueSwitchBlendingOn) {
    struct Case {
        const char* alphablend;
        RGBA expected;
    };
    // A half-transparent red texel over a blue target.
    const Case cases[] = {
        {"true", {128, 0, 127, 255}}, {"1", {128, 0, 127, 255}}, {"yes", red}, {"TRUE", red}, {"false", red},
    };
    // Alpha 128 of 255 blended over blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255
    // = 127. Without blending the texel replaces the blue.
    addTexture("card", 1, 1, {{255, 0, 0, 128}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphablend);
        // A blue target makes the two outcomes differ in the blue channel as well as in red.
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        makeLayer({}, {{"alphablend", c.alphablend}}).draw(0, 20);
        EXPECT_TRUE(shows(pixel(128, 128), c.expected));
    }
}

TEST_F(DisplayTextureDraw, APositiveScrollSpeedRepeatsTheTextureAndKeepsItsOffset) {
    struct Axis {
        const char* track;
        int width, height;
        Probe first, second;  // the red and the green half of the unscrolled picture
    };
    const Axis axes[] = {{"scroll.x", 2, 1, {96, 128, red}, {160, 128, green}},
                         {"scroll.y", 1, 2, {128, 96, red}, {128, 160, green}}};
    for (const Axis& axis : axes) {
        SCOPED_TRACE(axis.track);
        // Stored again under the same name for each axis, before the layer that looks it up is
        // made. Red is the left texel for scroll.x and the bottom one for scroll.y.
        addTexture("card", axis.width, axis.height, {red, green});
        auto expect = [&](const RGBA& first, const RGBA& second) {
            EXPECT_EQ(pixel(axis.first.x, axis.first.y), first);
            EXPECT_EQ(pixel(axis.second.x, axis.second.y), second);
        };
        // 0.5 texture widths per 15 ms, then 0 from row 10 (500 ms) on.
        DisplayTexture& strip = makeLayer({{axis.track, {{0, 0.5f}, {10, 0.0f}}}});
        glClear(GL_COLOR_BUFFER_BIT);
        strip.draw(0, 15);  // drawn at offset 0, then advanced by 0.5
        expect(red, green);

        glClear(GL_COLOR_BUFFER_BIT);
        // At offset 0.5 pixel 96 samples 0.25 + 0.5 = 0.75, the green half, and pixel 160 samples
        // 1.25, which repeats to 0.25, the red half.
        strip.draw(15, 15);  // from 0.5 to 1.5: wraps round to the red texel; the offset wraps to 0
        expect(green, red);

        glClear(GL_COLOR_BUFFER_BIT);
        strip.draw(30, 15);  // from 0 again, advanced to 0.5
        expect(red, green);

        for (int32_t time : {600, 700}) {  // speed 0: offset kept (0.5), edges clamped
            glClear(GL_COLOR_BUFFER_BIT);
            // The kept offset still puts pixel 160 at 1.25, but clamping now holds it at the green
            // edge, so both halves are green. The second time shows that the offset does not
            // drift.
            strip.draw(time, 15);
            expect(green, green);
        }

        strip.init();  // only a new init returns the picture to its start
        glClear(GL_COLOR_BUFFER_BIT);
        strip.draw(600, 15);
        expect(red, green);
    }
}

// Ten million repeats and a half in one frame: only the half shows.
TEST_F(DisplayTextureDraw, LongScrollsKeepTheFractionOfARepeat) {
    addStripe();
    DisplayTexture& strip = makeLayer(constant({{"scroll.x", 0.5f}}));
    glClear(GL_COLOR_BUFFER_BIT);
    // 300000015 / 15 * 0.5 = 10000000.5 repeats. A float has steps of 1 at that size, so a sum
    // held in one would lose the half.
    strip.draw(0, 300000015);
    EXPECT_EQ(pixel(96, 128), red);
    glClear(GL_COLOR_BUFFER_BIT);
    // A frame time of 0 adds nothing, so this shows the offset exactly as the long frame left it.
    strip.draw(0, 0);
    EXPECT_EQ(pixel(96, 128), green);
    EXPECT_EQ(pixel(160, 128), red);
}

TEST_F(DisplayTextureDraw, ANegativeScrollSpeedNeitherScrollsNorRepeats) {
    addStripe();
    DisplayTexture& strip = makeLayer(constant({{"scroll.x", -0.5f}, {"scroll.y", 0.0f}}));
    // A frame of 30 ms at this speed would be one whole repeat, which looks unmoved on a repeating
    // texture. That is why the wrap mode is read as well as the pixels.
    for (int frame = 0; frame < 3; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        strip.draw(frame * 30, 30);
        EXPECT_EQ(pixel(96, 128), red);
        EXPECT_EQ(pixel(160, 128), green);
    }
    // 0 is no wrap mode, so a query that wrote nothing could not pass for clamping.
    GLint wrap = 0;
    glBindTexture(GL_TEXTURE_2D, textures.getTexture("card")->getId());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(DisplayTextureDraw, AShaderReceivesTheAlphaTrackAndUnknownNamesFallBackToFixedFunction) {
    struct Case {
        const char* shader;
        RGBA expected;
    };
    // 0.3 * 255 = 76.5, shown as 77. The other two draw the plain white texel: with blending off,
    // the alpha track does not change its colour.
    const Case cases[] = {{"alpha_grey", {77, 77, 77, 255}}, {"none", white}, {"missing", white}};
    addTexture("card", 1, 1, {white});
    addAlphaShader("alpha_grey");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        glClear(GL_COLOR_BUFFER_BIT);
        makeLayer(constant({{"alpha", 0.3f}}), {{"shader", c.shader}}).draw(0, 20);
        EXPECT_TRUE(shows(pixel(128, 128), c.expected));
    }
}

TEST_F(DisplayTextureDraw, LeavesDepthCullingBlendingAndAlphaTestOffAndTheMatricesAsTheyWere) {
    addQuadrants();
    addAlphaShader("alpha_grey");
    for (const char* shader : {"none", "alpha_grey"}) {
        SCOPED_TRACE(shader);
        // The offset and the turn make the draw change the model-view matrix, so there is
        // something for it to restore.
        DisplayTexture& card = makeLayer(constant({{"alpha", 0.5f}, {"pos.x", 0.2f}, {"rot.y", 30.0f}}),
                                         {{"alphablend", "true"}, {"shader", shader}});
        // All four start switched on, so finding them off afterwards is the draw's own doing.
        for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST}) glEnable(capability);
        // Four distinct values, none of them 1, so a reset to white can be told from a colour left
        // alone.
        glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
        GLint projectionDepth = 0, modelviewDepth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
        GLfloat projectionBefore[16], projectionAfter[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);

        card.draw(0, 20);

        for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST, GL_COLOR_MATERIAL,
                                  GL_TEXTURE_2D}) {
            EXPECT_FALSE(glIsEnabled(capability)) << "capability " << capability;
        }
        GLint value = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &value);
        EXPECT_EQ(value, projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &value);
        EXPECT_EQ(value, modelviewDepth);
        glGetIntegerv(GL_MATRIX_MODE, &value);
        EXPECT_EQ(value, GL_MODELVIEW);
        glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
        // Compared exactly: the projection has to come back bit for bit, not merely close.
        EXPECT_TRUE(std::equal(projectionBefore, projectionBefore + 16, projectionAfter));
        // Texture and program must be unbound, or the next fixed-function drawing would pick them
        // up.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        EXPECT_EQ(value, 0);
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, 0);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Without a shader the vertex colour returns to white; a shader leaves it alone.
        const bool fixedFunction = std::string(shader) == "none";
        EXPECT_FLOAT_EQ(colour[0], fixedFunction ? 1.0f : 0.2f);
        EXPECT_FLOAT_EQ(colour[3], fixedFunction ? 1.0f : 0.8f);
        EXPECT_TRUE(checkGLError("DisplayTexture state test"));
    }
}

TEST_F(DisplayTextureDraw, AMissingTextureIsReportedAtInitAndNothingIsDrawn) {
    CaptureLog captured;
    DisplayTexture& card = makeLayer({}, {{"texture", "nowhere"}});
    // The report comes from making the layer, since nothing has been drawn yet.
    EXPECT_EQ(captured.take(),
              "title (DisplayTexture): texture 'nowhere' not found, not drawn\n");
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    card.draw(0, 20);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    // Skipping the draw must not leave a matrix pushed; repeated every frame, that would overflow
    // the stack.
    EXPECT_EQ(after, before);
    EXPECT_EQ(pixel(128, 128), black);
    EXPECT_TRUE(checkGLError("DisplayTexture without texture"));
}

}  // namespace
