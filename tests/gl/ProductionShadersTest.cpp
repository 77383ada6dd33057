// The production's shader programs and instances on screen: each draws a
// square over the middle of the window and the probes read what it shows.
#include "arena/VolMeterShader.h"
#include "crowd/CrowdShader.h"
#include "crowd/ScaleVolumMeterShader.h"
#include "droids/RobotTransShader.h"
#include "GLTestContext.h"
#include "ProductionPrograms.h"

#include "core/GLError.h"
#include "render/ShaderColor.h"
#include "render/ShaderTexture.h"
#include "render/ShaderTextureColor.h"
#include "resources/Texture.h"
#include "scene/Material.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const RGBA red{255, 0, 0, 255};
const RGBA green{0, 255, 0, 255};
const RGBA white{255, 255, 255, 255};

// Alpha is left out, so the fourth component of an expected colour is never checked. A channel may
// be off by the tolerance itself: 128 still matches 125, but not 124.
bool near(const RGBA& a, const RGBA& b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

std::string text(const RGBA& c) {
    return std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]);
}

// The square from -0.5 to +0.5 (pixels 64 to 191), facing +z at depth z,
// texture coordinates 0..1, from y0 to y1 in height.
void square(float z = 0.0f, float y0 = -0.5f, float y1 = 0.5f) {
    // The normal is current state in GL, so setting it once before glBegin gives it to all four
    // vertices.
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-0.5f, y0, z);
    glTexCoord2f(1, 0);
    glVertex3f(0.5f, y0, z);
    glTexCoord2f(1, 1);
    glVertex3f(0.5f, y1, z);
    glTexCoord2f(0, 1);
    glVertex3f(-0.5f, y1, z);
    glEnd();
}

// Rows count from the bottom of the window, as y does in device space.
struct Probe {
    int x, y;
    RGBA colour;
};

// Each test builds a program, wraps it in an instance and lets expectProbes draw and compare. The
// lights and the material from SetUp are the common starting point, and a test changes only what
// it is about.
class ProductionShaders : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Light 0 shines straight at the square in warm orange; the others are dark.
        const GLfloat warm[] = {1.0f, 0.5f, 0.25f, 1.0f};
        const GLfloat dark[] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The zero w makes this a direction instead of a place, so the light falls equally on the
        // whole square.
        const GLfloat towardViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, warm);
        // GL transforms the position by the modelview matrix of this moment. A rotation made later
        // around a draw therefore turns the square and not the light.
        glLightfv(GL_LIGHT0, GL_POSITION, towardViewer);
        for (GLenum light : {GL_LIGHT1, GL_LIGHT2, GL_LIGHT3}) {
            glLightfv(light, GL_DIFFUSE, dark);
            glLightfv(light, GL_POSITION, towardViewer);
        }
        // With no ambient or emission and a white diffuse, the lit square shows the light's own
        // colour: 1.0, 0.5, 0.25 become 255, 128, 64.
        material.setAmbient(0.0f, 0.0f, 0.0f);
        material.setDiffuse(1.0f, 1.0f, 1.0f);
        material.setEmission(0.0f, 0.0f, 0.0f);
    }

    // Texels run row by row from v = 0, and there must be width times height of them. Nearest
    // filtering keeps neighbours from blending, so a probe reads one texel's pure colour.
    Texture& texture(int width, int height, const std::vector<RGBA>& texels) {
        textures.push_back(std::make_unique<Texture>(width, height, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels.data()));
        textures.back()->setFilter(GL_NEAREST);
        return *textures.back();
    }

    // Draws the square with the instance and checks the probes.
    void expectProbes(ShaderInstance& instance, const std::vector<Probe>& probes,
                      const std::function<void()>& draw = [] { square(); }) {
        // Clearing first keeps an earlier draw in the same test from satisfying the probes. With
        // an empty probe list the picture is still drawn, and the caller can read it afterwards.
        glClear(GL_COLOR_BUFFER_BIT);
        instance.begin(&material);
        draw();
        instance.end();
        for (const Probe& p : probes)
            EXPECT_TRUE(near(pixel(p.x, p.y), p.colour))
                << "at " << p.x << ", " << p.y << ": " << text(pixel(p.x, p.y)) << " not " << text(p.colour);
        EXPECT_TRUE(checkGLError("production shader probe"));
    }

    std::unique_ptr<Shader> program;
    Material material;
    // Held by pointer so that references handed out by texture() stay valid when the vector grows;
    // the crowd test keeps three at once.
    std::vector<std::unique_ptr<Texture>> textures;
};

TEST_F(ProductionShaders, LightDirectionalShowsTheMaterialUnderTheLightsAndTheSkyAmbient) {
    program = buildProductionProgram("light_directional");
    ASSERT_TRUE(program);
    ShaderInstance lit(program.get());
    expectProbes(lit, {{128, 128, {255, 128, 64, 255}}, {30, 30, {0, 0, 0, 255}}});
    // Facing away from the light only the violet sky light remains.
    material.setAmbient(1.0f, 1.0f, 1.0f);
    // The half turn points the normal to -z, so the diffuse part drops to nothing. It also shows
    // the square's back, which face culling would remove. The pop restores the matrix for later
    // draws.
    expectProbes(lit, {{128, 128, {41, 31, 56, 255}}}, [] {
        glPushMatrix();
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        square();
        glPopMatrix();
    });
}

TEST_F(ProductionShaders, TheFogVariantFadesDistanceIntoTheHorizonHaze) {
    // The density is a define, fixed when the program is built, so the thin fog below needs a
    // second program.
    program = buildProductionProgram("light_directional, FOG, FOG_DENSITY 8.0");
    ASSERT_TRUE(program);
    ShaderInstance fogged(program.get());
    // At 0.5 units and density 8 the haze covers everything.
    expectProbes(fogged, {{128, 128, {212, 117, 82, 255}}}, [] { square(-0.5f); });
    program = buildProductionProgram("light_directional, FOG, FOG_DENSITY 0.001");
    ShaderInstance clear(program.get());
    expectProbes(clear, {{128, 128, {255, 128, 64, 255}}}, [] { square(-0.5f); });
}

// The left probe samples u = (96 - 64) / 128 = 0.25, the red texel, and the right one u = 0.75,
// the green texel.
TEST_F(ProductionShaders, TexturedProgramsSampleTheMaterialsTexture) {
    material.setTexture(&texture(2, 1, {red, green}));
    program = buildProductionProgram("light_textured_directional");
    ASSERT_TRUE(program);
    ShaderTexture lit(program.get());
    // Green under the half-green light plus the sky light's green.
    expectProbes(lit, {{96, 128, {255, 0, 0, 255}}, {160, 128, {0, 158, 0, 255}}});

    // The plain program needs no colour: the cache's textured objects set none.
    auto flat = buildProductionProgram("texture");
    ASSERT_TRUE(flat);
    ShaderTexture plain(flat.get());
    expectProbes(plain, {{96, 128, red}, {160, 128, green}});

    auto tinted = buildProductionProgram("texturecolor");
    ASSERT_TRUE(tinted);
    ShaderTextureColor half(tinted.get());
    // The tint multiplies the texel: red 255 * 0.5 gives 128, while green stays at full strength.
    half.setColor(0.5f, 1.0f, 1.0f, 1.0f);
    expectProbes(half, {{96, 128, {128, 0, 0, 255}}, {160, 128, green}});
}

TEST_F(ProductionShaders, TextureTransMovesThePictureByItsOffset) {
    Texture& stripe = texture(2, 1, {red, green});
    // With an offset of 0.5 the right probe reads u = 1.25, which must wrap to 0.25 to find red.
    // Clamped, it would stay green.
    stripe.setWrap(GL_REPEAT);
    material.setTexture(&stripe);
    program = buildProductionProgram("texturetrans");
    ASSERT_TRUE(program);
    RobotTransShader screen(program.get());
    expectProbes(screen, {{96, 128, red}, {160, 128, green}});
    screen.setOffsetU(0.5f);
    expectProbes(screen, {{96, 128, green}, {160, 128, red}});
    // U goes back first so that V is tested alone. The texture is one texel high, so a shift in V
    // must leave the picture as it was.
    screen.setOffsetU(0.0f);
    screen.setOffsetV(0.5f);
    expectProbes(screen, {{96, 128, red}, {160, 128, green}});
}

TEST_F(ProductionShaders, FlatColourProgramsShowTheirColour) {
    program = buildProductionProgram("color");
    ASSERT_TRUE(program);
    ShaderColor glow(program.get());
    glow.setColor(0.2f, 0.4f, 0.6f, 1.0f);
    expectProbes(glow, {{128, 128, {51, 102, 153, 255}}, {30, 30, {0, 0, 0, 255}}});

    auto meterProgram = buildProductionProgram("volmeter");
    ASSERT_TRUE(meterProgram);
    VolMeterShader meter(meterProgram.get());
    meter.setColor(1.0f, 0.0f, 0.0f, 1.0f);
    expectProbes(meter, {{128, 128, red}});

    auto patternProgram = buildProductionProgram("color_pattern");
    ASSERT_TRUE(patternProgram);
    ShaderColor visor(patternProgram.get());
    visor.setColor(1.0f, 0.0f, 0.0f, 1.0f);
    // Drawn by hand because this check passes no material and reads a whole column of pixels
    // instead of a few probes.
    glClear(GL_COLOR_BUFFER_BIT);
    visor.begin(nullptr);
    square();
    visor.end();
    // Bands between 0.4 and 1 of the colour, nothing else.
    int darkest = 255, brightest = 0;
    for (int y = 64; y < 192; ++y) {
        const RGBA p = pixel(128, y);
        EXPECT_EQ(p[1], 0);
        darkest = std::min<int>(darkest, p[0]);
        brightest = std::max<int>(brightest, p[0]);
    }
    // The lower limit 0.4 * 255 is 102; the margins allow for rounding and for rows that miss a
    // band's extreme.
    EXPECT_GE(darkest, 100);
    EXPECT_LT(darkest, 130);
    EXPECT_GT(brightest, 245);
}

TEST_F(ProductionShaders, ScaleYStretchesABarUpwardsFromItsOrigin) {
    program = buildProductionProgram("scale_y");
    ASSERT_TRUE(program);
    ScaleVolumMeterShader bar(program.get());
    // The bar stands on y = 0, which scaling leaves in place. At scale 3 its top moves from 0.3 to
    // 0.9, about row 243, so rows 180 and 230 are both covered. The expected colour changes with
    // the scale too.
    auto lowBar = [] { square(0.0f, 0.0f, 0.3f); };
    // Pixel row 166 is y 0.3 in device space, row 192 y 0.5.
    expectProbes(bar, {{128, 150, {255, 232, 199, 255}}, {128, 180, {0, 0, 0, 255}}}, lowBar);
    bar.setScale(3.0f);
    expectProbes(bar, {{128, 180, {224, 33, 26, 255}}, {128, 230, {224, 33, 26, 255}}}, lowBar);
}

// Each card of the square (two cards of 64 x 128 pixels side by side) is a
// robot fan; its own texel of the map lights it.
TEST_F(ProductionShaders, TheCrowdLightsEachCardByItsTexelOfTheMap) {
    program = buildProductionProgram("crowd");
    ASSERT_TRUE(program);
    Texture& sprite = texture(1, 1, {white});
    Texture& lit = texture(2, 1, {{255, 255, 255, 255}, {0, 0, 0, 255}});
    Texture& dark = texture(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    // These are rows 92 and 158, at 0.22 and 0.74 of the card's height.
    const int body = 64 + static_cast<int>(0.22f * 128);
    const int eyes = 64 + static_cast<int>(0.74f * 128);
    const auto brightness = [](const RGBA& c) { return c[0] + c[1] + c[2]; };

    // The map has one texel per card, and the two maps are mirror images: the left card is lit by
    // the first and dark in the second.
    CrowdShader crowd(program.get(), 2, 1, &sprite, &lit);
    // Both probes lie in the left card, 3 pixels inside its edges. They must stay black although
    // the sprite is white and the card is lit.
    expectProbes(crowd, {{64 + 3, eyes, {0, 0, 0, 255}}, {128 - 3, eyes, {0, 0, 0, 255}}});
    // Read before the next expectProbes clears the window. Column 96 is the middle of the left
    // card.
    const RGBA litBody = pixel(96, body);
    crowd.setIntensityMap(&dark);
    expectProbes(crowd, {});
    const RGBA darkBody = pixel(96, body);
    const RGBA darkEye = pixel(64 + static_cast<int>(0.42f * 64), eyes);

    EXPECT_GT(brightness(litBody), 2 * brightness(darkBody)) << text(litBody) << " against " << text(darkBody);
    EXPECT_GT(brightness(darkBody), 30) << "a dark fan stays visible";
    EXPECT_GT(darkEye[0], 120) << "the eyes glow in the dark: " << text(darkEye);
    // More red than blue shows that the glow is warm and not just a grey brightening.
    EXPECT_GT(darkEye[0], darkEye[2]);
}

}  // namespace
