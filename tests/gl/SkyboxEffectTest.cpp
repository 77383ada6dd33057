// The sky box: drawn only at time 0 (its owners' call), each face where the
// viewer looks, pictures upright from inside, and the state it leaves.
#include "sky/SkyboxEffect.h"

#include "EffectHarness.h"

#include "core/GLError.h"

#include "../support/CaptureLog.h"

#include <GL/glu.h>

#include <map>
#include <vector>

namespace {

// The parameter string serves both as the effect's setting and as the name of the texture. The
// order of the table matters, because View::face is an index into it and indices below 4 are the
// sides.
struct Face {
    const char* parameter;
    RGBA colour;
};

// Each face's picture: its colour in the left texel, half of it in the right.
const Face faces[] = {{"texture_north", {200, 0, 0, 255}},   {"texture_south", {0, 200, 0, 255}},
                      {"texture_east", {0, 0, 200, 255}},    {"texture_west", {200, 200, 0, 255}},
                      {"texture_top", {0, 200, 200, 255}},   {"texture_bottom", {200, 0, 200, 255}}};

// Halving 200 gives 100, far enough apart to tell a mirrored picture from a correct one. Alpha
// stays opaque.
RGBA half(const RGBA& c) { return {static_cast<uint8_t>(c[0] / 2), static_cast<uint8_t>(c[1] / 2), static_cast<uint8_t>(c[2] / 2), 255}; }

class SkyboxDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        for (const Face& face : faces) addTexture(face.parameter, 2, 1, {face.colour, half(face.colour)});
        glMatrixMode(GL_PROJECTION);
        // With 90 degrees and a square window, one face of a cube seen from its centre fills the
        // window exactly. The call multiplies the current matrix, so it relies on the projection
        // being identity at this point.
        gluPerspective(90.0, 1.0, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }

    // Every face parameter names the texture of the same name.
    SkyboxEffect& makeSky(const Settings& changes = {}) {
        Settings settings{{"scale", "10.0"}, {"xpos", "0.0"}, {"ypos", "0.0"}, {"zpos", "0.0"}, {"shader", "none"}};
        for (const Face& face : faces) settings[face.parameter] = face.parameter;
        // Applied last so that a test can override a default as well as a face, for instance to
        // point texture_west at a texture that does not exist.
        for (const auto& [key, value] : changes) settings[key] = value;
        return makeEffect<SkyboxEffect>("sky", "SkyboxEffect", settings);
    }

    // Draws with the view turned by angle degrees about the axis.
    void drawTurned(SkyboxEffect& effect, int32_t time, float angle, float x, float y) {
        // The view is set from identity and put back to it, so turns do not add up from one call
        // to the next.
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glRotatef(angle, x, y, 0.0f);
        effect.draw(time, 0);
        glLoadIdentity();
    }

};

// The turn is applied to the world and not to the viewer. For "top", -90 about x carries +y onto
// -z, straight ahead, so faces[4] is expected.
struct View {
    const char* name;
    float angle, x, y;
    int face;
};

// The view looks along -z; a turn of the world by +90 about y shows +x.
const View views[] = {{"north", 0, 0, 1, 0},   {"south", 180, 0, 1, 1}, {"east", 90, 0, 1, 2},
                      {"west", -90, 0, 1, 3},  {"top", -90, 1, 0, 4},   {"bottom", 90, 1, 0, 5}};

TEST_F(SkyboxDraw, ShowsTheFaceInEachDirectionWithItsPictureUprightFromInside) {
    for (const char* shader : {"none", "texture"}) {
        SCOPED_TRACE(shader);
        // The program has to exist before the effect is made, because the effect looks its names
        // up then and reports the ones it cannot find.
        if (std::string(shader) == "texture") addProductionShader("texture", {"texture"});
        SkyboxEffect& effect = makeSky({{"shader", shader}});
        for (const View& view : views) {
            SCOPED_TRACE(view.name);
            drawTurned(effect, 0, view.angle, view.x, view.y);
            const RGBA colour = faces[view.face].colour;
            if (view.face < 4) {
                // Sides: the picture's left texel on the left.
                EXPECT_TRUE(near(pixel(64, 128), colour));
                // Columns 64 and 192 lie at a quarter and three quarters of the window, on the
                // centres of the two texels, where even linear filtering gives the unmixed colour.
                EXPECT_TRUE(near(pixel(192, 128), half(colour)));
            } else {
                // For top and bottom only the choice of face is checked; either half of the
                // picture is accepted.
                EXPECT_TRUE(near(pixel(64, 128), colour) || near(pixel(64, 128), half(colour)));
            }
        }
    }
}

TEST_F(SkyboxDraw, DrawsNothingAtAnyTimeButZero) {
    SkyboxEffect& effect = makeSky();
    // The -1 shows that the test is for exactly 0 and not for any time up to 0.
    for (int32_t time : {1, 20, 999, 60000, -1}) {
        drawTurned(effect, time, 0, 0, 1);
        EXPECT_EQ(pixel(64, 128), black) << time;
        EXPECT_EQ(pixel(128, 128), black) << time;
    }
    // Drawing the same effect at 0 proves that the black above came from the time and not from a
    // broken set-up.
    drawTurned(effect, 0, 0, 0, 1);
    EXPECT_TRUE(near(pixel(64, 128), faces[0].colour));
}

TEST_F(SkyboxDraw, LeavesDepthOnCullingOnNoColourMaterialNoProgramAndNoTexture) {
    addProductionShader("texture", {"texture"});
    for (const char* shader : {"none", "texture"}) {
        SCOPED_TRACE(shader);
        SkyboxEffect& effect = makeSky({{"shader", shader}});
        // The state is set to the opposite of what is expected later, so the checks pass only if
        // the effect itself changes it.
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
        GLint depth = 0, after = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        GLfloat before[16], matrix[16];
        // A turned matrix is used because an identity one could not show whether the effect
        // restored it or merely reset it.
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
        glGetFloatv(GL_MODELVIEW_MATRIX, before);

        effect.draw(0, 0);

        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_TRUE(mask);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
        EXPECT_EQ(after, depth);
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        EXPECT_TRUE(std::equal(before, before + 16, matrix));
        GLint value = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, 0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        EXPECT_EQ(value, 0);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Without a program the colour returns to white; a program leaves it alone.
        EXPECT_FLOAT_EQ(colour[0], std::string(shader) == "none" ? 1.0f : 0.2f);
        EXPECT_TRUE(checkGLError("SkyboxEffect state"));
        // The rotation above multiplies the current matrix, so it is removed before the second
        // pass.
        glLoadIdentity();
    }
}

TEST_F(SkyboxDraw, DrawsBehindWhateverFollowsWithoutTouchingDepth) {
    SkyboxEffect& effect = makeSky();
    // With near 0.1 and far 100, a depth of 0.5 belongs to a distance of about 0.2. A sky wall
    // farther away would fail the depth test, so seeing it means it was drawn without one, and the
    // unchanged 0.5 means that it wrote no depth.
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    drawTurned(effect, 0, 0, 0, 1);
    EXPECT_TRUE(near(pixel(64, 128), faces[0].colour));
    GLfloat depth = 0.0f;
    glReadPixels(64, 128, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    // The clear depth is context state, so it goes back to GL's default.
    glClearDepth(1.0);
}

TEST_F(SkyboxDraw, AMissingSideFaceIsReportedAndNothingDrawnAMissingBottomIsFine) {
    CaptureLog captured;
    // One missing side stops the whole box, even when the view faces north, while an unknown
    // shader only falls back to drawing without one.
    SkyboxEffect& broken = makeSky({{"texture_west", "nowhere"}, {"shader", "unknown"}});
    EXPECT_EQ(captured.take(),
              "sky (SkyboxEffect): texture 'nowhere' not found, not drawn\n"
              "sky (SkyboxEffect): shader program 'unknown' not found, unused\n");
    drawTurned(broken, 0, 0, 0, 1);
    EXPECT_EQ(pixel(64, 128), black);

    SkyboxEffect& open = makeSky({{"texture_bottom", "nowhere"}});
    EXPECT_EQ(captured.take(), "");
    // Looking straight down finds the gap: the clear colour shows, and nothing was reported.
    drawTurned(open, 0, 90, 1, 0);
    EXPECT_EQ(pixel(128, 128), black);
    drawTurned(open, 0, 0, 0, 1);
    EXPECT_TRUE(near(pixel(64, 128), faces[0].colour));
    EXPECT_TRUE(checkGLError("SkyboxEffect without bottom"));
}

}  // namespace
