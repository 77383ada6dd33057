// The arena on a real GL context, with a fixture stadium: a green floor, a
// red tribune at the far end, a yellow jet and a magenta balloon in front of
// it, a tank and a camera, all seen under a 50 degree perspective.
#include "arena/ArenaEffect.h"
#include "arena/VolMeterShader.h"
#include "droids/RobotTransShader.h"

#include "EffectHarness.h"
#include "SkyStandIn.h"

#include "core/GLError.h"
#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "render/ShaderColor.h"
#include "resources/Shader.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "time/Timer.h"

#include "../support/CaptureLog.h"

#include <GL/glu.h>

namespace {

const RGBA yellow{255, 255, 0, 255};
const RGBA magenta{255, 0, 255, 255};

std::array<float, 16> at(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

// A rectangle in a plane of constant z (facing +z) or constant y (facing +y).
MeshRecord wall(int32_t id, float x0, float y0, float x1, float y1) {
    MeshRecord mesh;
    mesh.id = id;
    mesh.name = "Wall" + std::to_string(id);
    mesh.positions = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(mesh);
    return mesh;
}

MeshRecord ground(int32_t id, float half) {
    MeshRecord mesh;
    mesh.id = id;
    mesh.name = "Ground";
    mesh.positions = {-half, 0, half, half, 0, half, half, 0, -half, -half, 0, -half};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(mesh);
    return mesh;
}

// Floor from z = -50 to 50; the tribune at z = -40, 60 wide and 20 high; the
// jet and the balloon 6 units wide in front of the tribune's middle; the tank
// on the floor at z = 40; "Camera" at (0, 10, 40) looking along -z.
ObjectData stadium() {
    ObjectData data;
    data.meshes = {ground(1, 50), wall(2, -30, 0, 30, 20), wall(3, -3, 6, 3, 12), wall(4, -3, 6, 3, 12),
                   wall(5, -1, -1, 1, 1)};
    data.lights.push_back({1, 0, {1, 1, 1}});
    data.nodes = {
        {1, NodeRecord::Mesh, 1, -1, "Floor", at(0, 0, 0), -1},
        {2, NodeRecord::Mesh, 2, -1, "TribuneBottomLeft", at(0, 0, -40), -1},
        {3, NodeRecord::Mesh, 3, -1, "Jet1", at(0, 0, -20), -1},
        {4, NodeRecord::Mesh, 4, -1, "Ballong", at(0, 0, -10), -1},
        {5, NodeRecord::Mesh, 5, -1, "TankBody", at(0, 0, 40), -1},
        {6, NodeRecord::Light, 1, 0, "Sun", at(0, 0, 0), 0},
        {7, NodeRecord::Camera, 0, 0, "Camera", at(0, 10, 40), 0},
    };
    // viewFromAnimation turns by 90 - r.x about x: r.x = 90 looks straight along -z.
    data.tracks.push_back({TrackRecord::Camera, 7, {{0, {0, 10, 40}, {90, 0, 0}}}});
    return data;
}

// A clock whose spectrum reads 0.5 on the left channel and 0.25 on the right.
class SteadyMusic : public Timer {
public:
    SteadyMusic() : Timer(20) {}
    void getSpectrum(int kind, int count, float* out) override {
        for (int i = 0; i < count; ++i) out[i] = kind == 0 ? 0.5f : 0.25f;
    }
};

class BomberStandIn : public Effect {
public:
    void draw(int32_t time, int32_t delta) override {
        lastTime = time;
        lastDelta = delta;
    }
    std::unique_ptr<Effect> clone() const override { return std::make_unique<BomberStandIn>(); }
    int32_t lastTime = -1;
    int32_t lastDelta = -1;
};

class ArenaDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        glMatrixMode(GL_PROJECTION);
        gluPerspective(50.0, 1.0, 1.0, 800.0);
        glMatrixMode(GL_MODELVIEW);
        ShaderCache::setCurrent(&cache);
    }
    void TearDown() override {
        ShaderCache::setCurrent(nullptr);
        VKNDemosys::timer.reset();
        EffectHarness::TearDown();
    }

    // The stadium, each mesh node in a flat colour; the balloon hidden, as the
    // production's shader cache hides it.
    Scene* addStadium() {
        Scene* arena = addObject("arena", stadium());
        flat = addShader("flat", "void main() { gl_Position = ftransform(); }",
                         "uniform vec4 color; void main() { gl_FragColor = color; }");
        const std::pair<const char*, RGBA> colours[] = {
            {"Floor", green}, {"TribuneBottomLeft", red}, {"Jet1", yellow}, {"Ballong", magenta}, {"TankBody", red}};
        for (const auto& [name, colour] : colours) {
            auto instance = std::make_unique<ShaderColor>(flat);
            instance->setColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
            arena->getNode(name)->setShaderInstance(instance.get());
            instances.push_back(std::move(instance));
        }
        arena->getNode("Ballong")->setVisible(false, true);
        return arena;
    }

    ArenaEffect& makeArena(const Keys& keys) {
        return makeEffect<ArenaEffect>("arena", "ArenaEffect", {{"arena_scene", "arena"}, {"zeppelin_scene", "arena"}},
                                       keys);
    }

    ShaderCache cache;
    Shader* flat = nullptr;
    std::vector<std::unique_ptr<ShaderColor>> instances;
};

// Track name -> keyframes (row, value), as the harness takes them.
using TrackKeys = std::map<std::string, std::vector<std::pair<uint32_t, float>>>;

struct ViewCase {
    const char* name;
    TrackKeys keys;
    RGBA low, middle, high;  // pixels (128, 30), (128, 150) and (128, 230)
};

}  // namespace

// Through "Camera" (or riding the tank with the same offset) the floor fills
// the bottom, the tribune the middle and the sky the top. Without a camera
// transform the eye sits at the floor's level at the origin: the tribune
// rises above the middle and there is nothing below.
TEST_F(ArenaDraw, TheCameraTrackPicksTheView) {
    addStadium();
    addPoolEffect<SkyStandIn>("skybox");
    const ViewCase cases[] = {
        {"set-up 1: the scene camera", {{"cam.index", {{0, 1.0f}}}}, green, red, blue},
        {"set-up 11: riding the tank 10 under and 40 behind... at its place",
         {{"cam.index", {{0, 11.0f}}}, {"cam_p_y", {{0, -10.0f}}}}, green, red, blue},
        {"set-up 0: no camera transform", {{"cam.index", {{0, 0.0f}}}}, blue, red, red},
        {"set-up 19: no camera transform", {{"cam.index", {{0, 19.0f}}}}, blue, red, red},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaEffect& arena = makeArena(c.keys);
        GLTestContext::reset();
        glMatrixMode(GL_PROJECTION);
        gluPerspective(50.0, 1.0, 1.0, 800.0);
        glMatrixMode(GL_MODELVIEW);
        arena.draw(0, 0);
        EXPECT_EQ(pixel(128, 30), c.low);
        EXPECT_EQ(pixel(128, 150), c.middle);
        EXPECT_EQ(pixel(128, 230), c.high);
    }
}

// "jet.anim" above 0 brings the jets (hidden from the scene's own draw) out;
// "zepp.anim" other than 0, negative too, brings the balloon.
TEST_F(ArenaDraw, JetsAndBalloonShowOnlyWhenTheirTracksSaySo) {
    addStadium();
    addPoolEffect<SkyStandIn>("skybox");
    const struct {
        const char* name;
        float jet, balloon;
        RGBA seen;
    } cases[] = {
        {"neither", 0.0f, 0.0f, red},        {"jets", 1.0f, 0.0f, yellow},  {"negative jet time", -1.0f, 0.0f, red},
        {"balloon", 0.0f, 2.0f, magenta},    {"balloon at a negative time", 0.0f, -1.0f, magenta},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaEffect& arena =
            makeArena({{"cam.index", {{0, 1.0f}}}, {"jet.anim", {{0, c.jet}}}, {"zepp.anim", {{0, c.balloon}}}});
        GLTestContext::reset();
        glMatrixMode(GL_PROJECTION);
        gluPerspective(50.0, 1.0, 1.0, 800.0);
        glMatrixMode(GL_MODELVIEW);
        arena.draw(0, 0);
        // The middle of the jet and balloon rectangles, 9 units up.
        EXPECT_EQ(pixel(128, 128), c.seen);
    }
}

// The meters' faces pulse with the level filter, the hovering screen steps
// through its frames, the bomber draws with the frame's time, and the effect
// leaves its camera on the model-view matrix with lighting and the alpha test off.
TEST_F(ArenaDraw, DrivesMetersScreenAndBomberAndLeavesItsCamera) {
    addStadium();
    addPoolEffect<SkyStandIn>("skybox");
    BomberStandIn& bomber = addPoolEffect<BomberStandIn>("robotbomber");
    Shader* program = addShader("plain", "void main() { gl_Position = ftransform(); }",
                                "void main() { gl_FragColor = vec4(1.0); }");
    auto* left = new VolMeterShader(program);
    auto* right = new VolMeterShader(program);
    auto* screen = new RobotTransShader(program);
    cache.add("volumenter_instance_left", left);
    cache.add("volumenter_instance_right", right);
    cache.add("hover_screen_anim", screen);
    VKNDemosys::timer = std::make_unique<SteadyMusic>();
    ArenaEffect& arena = makeArena({{"cam.index", {{0, 1.0f}}}});
    arena.draw(1750, 16);
    EXPECT_FLOAT_EQ(left->getColor()[0], 15.0f);
    EXPECT_FLOAT_EQ(right->getColor()[0], 7.5f);
    EXPECT_FLOAT_EQ(screen->getOffsetV(), -5 * 0.140625f);
    EXPECT_EQ(bomber.lastTime, 1750);
    EXPECT_EQ(bomber.lastDelta, 16);
    const std::vector<float> view = modelView();
    EXPECT_FLOAT_EQ(view[13], -10.0f);
    EXPECT_FLOAT_EQ(view[14], -40.0f);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    arena.draw(1250, 16);
    EXPECT_FLOAT_EQ(screen->getOffsetV(), 0.0f);
    EXPECT_FLOAT_EQ(left->getColor()[0], (15.0f + 32.0f) / 64.0f * 30.0f);
}

// What the fixture lacks is named once at init; the frames print nothing and
// draw what they can.
TEST_F(ArenaDraw, MissingResourcesAreNamedOnceAndSkipOnlyTheirPart) {
    addStadium();
    std::string report, frames;
    {
        CaptureLog capture;
        ArenaEffect& arena = makeArena({{"cam.index", {{0, 1.0f}}}, {"jet.anim", {{0, 1.0f}}}});
        report = capture.text();
        CaptureLog drawing;
        for (int32_t t = 0; t < 100; t += 20) arena.draw(t, 20);
        frames = drawing.text();
    }
    for (const char* line : {"arena (ArenaEffect): effect 'skybox' not found, that part is skipped\n",
                             "arena (ArenaEffect): camera 'FillerCam01' not found, that part is skipped\n",
                             "arena (ArenaEffect): node 'FlagPole1' not found, that part is skipped\n",
                             "arena (ArenaEffect): shader 'particlesprite_stream' not found, that part is skipped\n",
                             "arena (ArenaEffect): shader instance 'red_glow_instance' not found, unused\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(report.find("'Camera'"), std::string::npos);
    EXPECT_EQ(frames, "");
    EXPECT_EQ(pixel(128, 30), green);
    EXPECT_EQ(pixel(128, 128), yellow);
}

TEST_F(ArenaDraw, WithoutItsObjectTheArenaDrawsNothing) {
    std::string report;
    {
        CaptureLog capture;
        makeArena({{"cam.index", {{0, 1.0f}}}}).draw(0, 0);
        report = capture.text();
    }
    EXPECT_NE(report.find("arena (ArenaEffect): object 'arena' not found, not drawn\n"), std::string::npos);
    EXPECT_EQ(report.find("node '"), std::string::npos);
    EXPECT_EQ(pixel(128, 128), (RGBA{0, 0, 0, 255}));
}
