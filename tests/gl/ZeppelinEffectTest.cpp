// The balloon close up on a real GL context: the tracks place the view and
// leave it for later effects, the sky box is drawn at time 0 inside its own
// turn, the screen's instance scrolls, and the balloon subtree is drawn at
// the origin even while hidden in the arena.
#include "droids/RobotTransShader.h"
#include "sky/ZeppelinEffect.h"

#include "EffectHarness.h"
#include "render/ShaderCache.h"
#include "render/ShaderColor.h"
#include "resources/FrameBufferObject.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"

#include <array>
#include <vector>

namespace {

// Stands in for the sky box: remembers the times and model-view matrices it was drawn with.
class SkyProbe : public Effect {
public:
    // Draws nothing; it copies the model-view matrix current at the moment of the call, since the
    // effect changes it again afterwards.
    void draw(int32_t time, int32_t delta) override {
        std::array<GLfloat, 16> matrix{};
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
        calls.push_back({time, delta, matrix});
    }
    struct Call {
        int32_t time, delta;
        std::array<GLfloat, 16> modelview;
    };
    std::vector<Call> calls;
};

// A square 0.4 wide around the origin in the z = 0 plane, made of two triangles. The bounds are
// fitted last because they need the positions.
MeshRecord squareMesh() {
    MeshRecord mesh;
    mesh.id = 1;
    mesh.name = "Envelope";
    mesh.positions = {-0.2f, -0.2f, 0, 0.2f, -0.2f, 0, 0.2f, 0.2f, 0, -0.2f, 0.2f, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(mesh);
    return mesh;
}

// The balloon sits at (0.5, 0.5, 0) in the file, with its display as a child.
ObjectData arenaData(bool withBalloon) {
    ObjectData data;
    data.meshes.push_back(squareMesh());
    if (withBalloon) {
        data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Ballong", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1}, -1});
        data.nodes.push_back({2, NodeRecord::Mesh, 1, 1, "Display", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1});
    }
    // The floor is there with or without the balloon. It sits at the origin, so it also shows up
    // in the target if more than the balloon subtree gets drawn.
    data.nodes.push_back({3, NodeRecord::Mesh, 1, -1, "Floor", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, -1});
    return data;
}

// Allows a small difference because the matrices are products of several rotations in floating
// point.
void expectMatrix(const GLfloat* actual, const GLfloat* expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
}

// Sets up what the effect looks for: a current shader cache with the scrolling instance, a texture
// and a render target. Sky and arena are added by each test, so that a test can leave one out.
// balloonInstance belongs to the fixture while the scene's nodes just point at it, so it has to
// stay alive as long as the arena is drawn.
class ZeppelinDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        Shader* colour = addShader("color", "void main() { gl_Position = ftransform(); }",
                                   "uniform vec4 color; void main() { gl_FragColor = color; }");
        balloonInstance = std::make_unique<ShaderColor>(colour);
        balloonInstance->setColor(0, 1, 0, 1);
        screen = new RobotTransShader(colour);
        cache.add("hover_screen_anim", screen);
        ShaderCache::setCurrent(&cache);
        addTexture("box_west", 1, 1, {RGBA{255, 255, 255, 255}});
        target = addFBO("target", 64, 64, true);
    }
    void TearDown() override {
        // The cache is a member of the fixture while the current pointer is global, so the pointer
        // is cleared before the fixture goes away.
        ShaderCache::setCurrent(nullptr);
        EffectHarness::TearDown();
    }

    void addSky() { sky = &addPoolEffect<SkyProbe>("skybox"); }

    Scene* addArena(bool withBalloon) {
        Scene* arena = addObject("arena", arenaData(withBalloon));
        arena->setShaderForAll(balloonInstance.get());
        // Hidden from the start, so green pixels in the target prove that the effect draws the
        // balloon in spite of the flag.
        if (withBalloon) arena->getNode("Ballong")->setVisible(false, true);
        return arena;
    }

    ZeppelinEffect& makeZeppelin(const Keys& keys) { return makeEffect<ZeppelinEffect>("zeppelin", "ZeppelinEffect", {}, keys); }

    std::unique_ptr<ShaderColor> balloonInstance;
    RobotTransShader* screen = nullptr;
    ShaderCache cache;
    SkyProbe* sky = nullptr;
    FrameBufferObject* target = nullptr;
};

TEST_F(ZeppelinDraw, TracksPlaceTheViewTurnTheSkyAndScrollTheScreen) {
    addSky();
    addArena(true);
    ZeppelinEffect& zeppelin = makeZeppelin({{"pos_x", {{0, 1.0f}}}, {"pos_y", {{0, 2.0f}}}, {"pos_z", {{0, -3.0f}}},
                                             {"rot_x", {{0, 10.0f}}}, {"rot_y", {{0, 20.0f}}}, {"rot_z", {{0, 30.0f}}},
                                             {"skyrot", {{0, 45.0f}}}, {"ledscroll", {{0, 0.25f}}}});
    // Builds the expected matrices with GL itself: translation first, then the turns about x, y
    // and z. The sky's matrix is the same view with 45 degrees more about y.
    glLoadIdentity();
    glTranslatef(1, 2, -3);
    glRotatef(10, 1, 0, 0);
    glRotatef(20, 0, 1, 0);
    glRotatef(30, 0, 0, 1);
    GLfloat view[16], skyView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glRotatef(45, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, skyView);
    // Starts the draw from the identity, so the expected matrix cannot simply be left over in the
    // model-view.
    glLoadIdentity();

    zeppelin.draw(1000, 20);

    ASSERT_EQ(sky->calls.size(), 1u);
    EXPECT_EQ(sky->calls[0].time, 0);
    EXPECT_EQ(sky->calls[0].delta, 0);
    expectMatrix(sky->calls[0].modelview.data(), skyView);
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // The view without the sky's extra turn must remain, because later effects draw in it.
    expectMatrix(after, view);
    EXPECT_FLOAT_EQ(screen->getOffsetU(), 0.25f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(ZeppelinDraw, TheHiddenBalloonIsDrawnInTheView) {
    addSky();
    addArena(true);
    ZeppelinEffect& zeppelin = makeZeppelin({});
    target->bind();
    // With both matrices at identity, coordinates map straight onto the 64-pixel target. The
    // balloon covers 0.3 to 0.7 on both axes: pixel 48 is at about 0.52, inside it, while pixel 32
    // is at about 0.02, inside the floor's square. Empty there means that the floor was not drawn.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    zeppelin.draw(0, 20);
    target->unbind();
    // The tree draw computes each node's transform again from its own local
    // matrix (or animation), so the balloon stands where the file puts it.
    EXPECT_EQ(targetPixel(*target, 48, 48), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(targetPixel(*target, 32, 32), (RGBA{0, 0, 0, 0}));
}

TEST_F(ZeppelinDraw, MissingPartsAreReportedAndOnlyTheirStepsSkipped) {
    addArena(false);
    // Undoes the cache SetUp made current, before the effect looks up its shader. With no sky
    // added and no balloon in the arena, each optional part is missing.
    ShaderCache::setCurrent(nullptr);
    CaptureLog captured;
    ZeppelinEffect& zeppelin = makeZeppelin({{"pos_z", {{0, -3.0f}}}});
    EXPECT_EQ(captured.take(),
              "zeppelin (ZeppelinEffect): node 'Ballong' not found, that part is skipped\n"
              "zeppelin (ZeppelinEffect): node 'Display' not found, unused\n"
              "zeppelin (ZeppelinEffect): scrolling shader instance 'hover_screen_anim' not found, that part is skipped\n"
              "zeppelin (ZeppelinEffect): effect 'skybox' not found, that part is skipped\n");
    glLoadIdentity();
    zeppelin.draw(0, 20);
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Element 14 is the z translation of a column-major matrix: the view is still placed though
    // the other steps are skipped.
    EXPECT_FLOAT_EQ(after[14], -3.0f);
}

}  // namespace
