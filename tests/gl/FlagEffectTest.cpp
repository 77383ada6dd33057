#include "EffectHarness.h"
#include "SkyStandIn.h"

#include "flags/Flag2Effect.h"
#include "flags/FlagEffect.h"
#include "flags/FlagGrid.h"
#include "flags/FlagWaves.h"

#include "core/GLError.h"
#include "render/PolygonMesh.h"
#include "resources/Shader.h"
#include "scene/Animation.h"

#include "../support/CaptureLog.h"

#include <cmath>
#include <map>
#include <string>

namespace {

// The flags' parameters as the tests' pools name their resources.
const std::map<std::string, std::string> flagSettings = {
    {"vknlogo", "logo"}, {"flagbg", "logo"}, {"flagshader", "flagcloth"}, {"flaganim", "flagcam"}};

bool dominant(const RGBA& pixel, int channel) {
    for (int other = 0; other < 3; ++other) {
        if (other != channel && pixel[channel] < 2 * pixel[other] + 40) return false;
    }
    return true;
}

// An orthographic view of 20 x 20 units looking down -z from z = 20: world
// (x, y) lands on pixel ((x + 10) / 20 * 256, (y + 10) / 20 * 256).
constexpr float halfView = 10.0f;
int toPixel(float world) { return static_cast<int>(std::lround((world + halfView) / (2 * halfView) * 256.0f)); }

class FlagDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        keyInterpolation = Linear;
        glMatrixMode(GL_PROJECTION);
        glOrtho(-halfView, halfView, -halfView, halfView, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }

    // A still camera path at (0, 0, 20) looking down -z.
    void addStillPath() {
        auto path = std::make_unique<Animation>();
        for (int i = 0; i < 4; ++i) path->addKey({{0.0f, 0.0f, 20.0f}, 0.0f, 0.0f});
        animations.add("flagcam", std::move(path));
    }

    // The logo: below v = 0.5 black, above it red on the left half and green on the right.
    void addLogo() { addTexture("logo", 2, 2, {black, black, red, green}); }

    SkyStandIn& addSky() { return addPoolEffect<SkyStandIn>("skybox"); }

    FlagEffect& makeFlags(float wave) {
        return makeEffect<FlagEffect>("flags", "FlagEffect",
                                flagSettings,
                                {{"flag.wave", {{0, wave}}}});
    }

    // Where the middle of cell (row, column) of the first flag is drawn at a
    // wave time: its four corners pushed as the first flag pushes them, moved
    // by the first flag's offset (-0.25, 1.4, 0).
    static std::pair<int, int> cellPixel(float wave, int row, int column) {
        FlagGrid grid(1.0f, 0.5f, 64, 64);
        PolygonMesh mesh;
        grid.fill(mesh, FlagGrid::Picture::UpperLeft960x540);
        FlagWaves waves;
        waves.noiseY().setHash(15431, 789021, 1376412589, 1073441728.0f);
        waves.noiseZ().setHash(14731, 788221, 1370312589, 1072741632.0f);
        std::vector<float> shape(3 * 64 * 64);
        waves.displace(grid, wave, mesh.vertexData(), shape.data());
        float x = 0, y = 0;
        const std::pair<int, int> corners[] = {
            {row, column}, {row, column + 1}, {row + 1, column}, {row + 1, column + 1}};
        for (const auto& [i, j] : corners) {
            x += shape[3 * grid.index(i, j)] / 4;
            y += shape[3 * grid.index(i, j) + 1] / 4;
        }
        return {toPixel(x - 0.25f), toPixel(y + 1.4f)};
    }
};

}  // namespace

// The logo's texels land where the cloth's grid points are pushed to: the
// left of the picture (columns under u = 0.5, about 34 of 64) red, the right
// green, whatever the wave time. "flag.wave" runs one unit per row (50 ms).
TEST_F(FlagDraw, TheLogoFollowsTheClothAtEachWaveTime) {
    addProductionShader("flagcloth", {"flagcloth"});
    addStillPath();
    addLogo();
    SkyStandIn& sky = addSky();
    FlagEffect& flags = makeEffect<FlagEffect>(
        "flags", "FlagEffect",
        flagSettings,
        {{"flag.wave", {{0, 0.0f}, {1000, 1000.0f}}}});
    struct Probe {
        int row, column, channel;
    };
    const Probe probes[] = {{40, 52, 1}, {50, 45, 1}, {40, 20, 0}, {30, 28, 0}};
    for (float wave : {0.0f, 12.5f, 40.0f}) {
        SCOPED_TRACE(wave);
        GLTestContext::reset();
        glMatrixMode(GL_PROJECTION);
        glOrtho(-halfView, halfView, -halfView, halfView, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        flags.draw(static_cast<int32_t>(wave * 50.0f), 0);
        for (const Probe& p : probes) {
            const auto [x, y] = cellPixel(wave, p.row, p.column);
            EXPECT_TRUE(dominant(pixel(x, y), p.channel))
                << "cell " << p.row << "," << p.column << " at pixel " << x << "," << y;
        }
        // Far from the flags: the sky.
        EXPECT_EQ(pixel(250, 250), blue);
        EXPECT_TRUE(checkGLError("FlagEffect draw"));
    }
    EXPECT_EQ(sky.draws, 3);
}

// The pole, the knob and the ropes are black; the pole reaches 80 units down
// from just under the knob, at x = 6 (0.4 .. 0.43) - 0.25.
TEST_F(FlagDraw, ThePoleIsBlack) {
    addProductionShader("flagcloth", {"flagcloth"});
    addStillPath();
    addLogo();
    addSky();
    makeFlags(3.0f).draw(0, 0);
    EXPECT_EQ(pixel(toPixel(6.0f * 0.415f - 0.25f), toPixel(-6.0f)), black);
}

TEST_F(FlagDraw, LeavesTheFramesMatrixAndDocumentedState) {
    addProductionShader("flagcloth", {"flagcloth"});
    addStillPath();
    addLogo();
    addSky();
    FlagEffect& flags = makeFlags(1.0f);
    glTranslatef(1.0f, 2.0f, 3.0f);
    const std::vector<float> before = modelView();
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    flags.draw(0, 0);
    EXPECT_EQ(modelView(), before);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    GLfloat colour[4], width = 0;
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
    EXPECT_EQ(width, 1.0f);
    EXPECT_TRUE(checkGLError("FlagEffect state"));
}

// Each missing resource is named once at init; the draw skips what needs it
// and prints nothing.
struct MissingCase {
    const char* name;
    bool sky, shader, path, logo;
    const char* report;
    bool skyDrawn, flagDrawn;
};

class FlagMissing : public FlagDraw, public testing::WithParamInterface<MissingCase> {};

TEST_P(FlagMissing, SkipsOnlyItsPart) {
    const MissingCase& c = GetParam();
    if (c.shader) addProductionShader("flagcloth", {"flagcloth"});
    if (c.path) addStillPath();
    if (c.logo) addLogo();
    if (c.sky) addSky();
    std::string report, drawn;
    {
        CaptureLog capture;
        FlagEffect& flags = makeFlags(0.0f);
        report = capture.text();
        CaptureLog drawing;
        flags.draw(0, 0);
        drawn = drawing.text();
    }
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(drawn, "");
    EXPECT_EQ(pixel(250, 250) == blue, c.skyDrawn);
    const auto [x, y] = cellPixel(0.0f, 40, 52);
    EXPECT_EQ(dominant(pixel(x, y), 1), c.flagDrawn);
    EXPECT_TRUE(checkGLError("FlagEffect missing resources"));
}

INSTANTIATE_TEST_SUITE_P(
    EachResource, FlagMissing,
    testing::Values(
        MissingCase{"sky", false, true, true, true,
                    "flags (FlagEffect): effect 'skybox' not found, that part is skipped\n", false, true},
        MissingCase{"program", true, false, true, true,
                    "flags (FlagEffect): shader 'flagcloth' not found, that part is skipped\n", true, false},
        MissingCase{"logo", true, true, true, false,
                    "flags (FlagEffect): texture 'logo' not found, that part is skipped\n"
                    "flags (FlagEffect): texture 'logo' not found, unused\n",
                    true, false},
        // Without its path the flags are seen from the identity view; under
        // this straight-on projection they land on the same pixels.
        MissingCase{"path", true, true, false, true,
                    "flags (FlagEffect): animation 'flagcam' not found, that part is skipped\n", true, true}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// The shader-waved cloth lies ten units further away and is waved in depth
// and height only, so its texels keep their x: red left of u = 0.5 (x = 0),
// green right of it. The frame keeps the move.
TEST_F(FlagDraw, Flag2WavesOnTheCardAndKeepsItsMove) {
    addProductionShader("flag", {"flag"});
    addProductionShader("texture", {"texture"});
    addTexture("logo", 2, 1, {red, green});
    std::string report;
    Flag2Effect* flag = nullptr;
    {
        CaptureLog capture;
        flag = &makeEffect<Flag2Effect>("flag2", "Flag2Effect", {{"vknlogo", "logo"}}, {{"flags.wave", {{0, 0.3f}}}});
        report = capture.text();
    }
    EXPECT_EQ(report, "Flag2Effect::init()\n");
    glTranslatef(0.0f, 0.0f, -5.0f);
    flag->draw(0, 0);
    EXPECT_TRUE(dominant(pixel(toPixel(-1.5f), toPixel(0.0f)), 0));
    EXPECT_TRUE(dominant(pixel(toPixel(2.0f), toPixel(0.5f)), 1));
    EXPECT_EQ(pixel(toPixel(0.0f), toPixel(-8.0f)), (RGBA{0, 0, 0, 255}));
    const std::vector<float> moved = modelView();
    EXPECT_FLOAT_EQ(moved[14], -15.0f);
    EXPECT_TRUE(checkGLError("Flag2Effect draw"));
}
