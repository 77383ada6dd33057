// Particles on a real GL context: the buffer's attributes reach the shader,
// the cloud's "Time" advances with the frames, the carpet is built once, and
// the bomber poses the tanks and fires tracers out of the barrel.
#include "particles/ParticleBombEffect.h"
#include "particles/ParticleBuffer.h"
#include "particles/ParticleFormation.h"
#include "particles/ParticleSystemEffect.h"

#include "EffectHarness.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"

#include <numeric>

namespace {

// Draws particle effects into a 64 x 64 target and reads texels back to see where the particles
// landed. ParticleDraw supplies the sprite and the target, litColumns turns one row of it into a
// list of bright columns, and small shaders written in the tests place the points so that a column
// stands for a time or a position. The carpet and bomber tests take their scene from arenaData,
// which builds it in memory. One test swaps two GLEW function pointers for its own and puts them
// back before it checks the outcome.
const char* const whiteFragment = "uniform sampler2D particle; void main() { gl_FragColor = vec4(1.0); }";

// The lit columns of a target's row, in order.
std::vector<int> litColumns(FrameBufferObject& target, int row) {
    std::vector<int> lit;
    for (int x = 0; x < target.getWidth(); ++x) {
        // The red channel alone is enough, since the tests light texels in white on black.
        if (EffectHarness::targetPixel(target, x, row)[0] > 128) lit.push_back(x);
    }
    return lit;
}

// A driver that hands out buffer names but stores nothing in them, as one
// out of memory does: every buffer fails validation. The names it gave out
// are kept.
std::vector<GLuint> namesGiven;
// recordNames calls through this pointer, so it has to hold the driver's function before
// recordNames is installed.
PFNGLGENBUFFERSPROC driverGenBuffers = nullptr;

// The names are real ones from the driver, so glIsBuffer can be asked about them afterwards.
void GLAPIENTRY recordNames(GLsizei count, GLuint* names) {
    driverGenBuffers(count, names);
    namesGiven.insert(namesGiven.end(), names, names + count);
}

// It raises no GL error either: a new buffer simply keeps its initial size of 0, and only a look
// at the buffer itself can tell.
void GLAPIENTRY storeNothing(GLenum, GLsizeiptr, const void*, GLenum) {}

class ParticleDraw : public EffectHarness {
protected:
    void SetUp() override {
        // addTexture and addFBO belong to the harness, so its own SetUp has to run before them.
        EffectHarness::SetUp();
        addTexture("sprite", 1, 1, {white});
        target = addFBO("target", 64, 64);
    }
    FrameBufferObject* target = nullptr;
};

TEST_F(ParticleDraw, ParticlesLandWhereTheShaderMovesThemAtTheGivenTime) {
    // Start + velocity x (Time - StartTime), in device coordinates.
    Shader* mover = addShader("mover",
                              "uniform float Time; uniform float PointSize;\n"
                              "attribute vec3 Velocity; attribute float StartTime;\n"
                              "void main() {\n"
                              "  gl_Position = gl_Vertex + vec4(Velocity * (Time - StartTime), 0.0);\n"
                              "  gl_PointSize = PointSize;\n"
                              "}",
                              whiteFragment);
    ParticleBuffer particles;
    ASSERT_TRUE(particles.create(1, 1, true));
    // Only the x components are written. Row 32, which is read below, takes for granted that y
    // stays 0.
    particles.positions()[0] = -0.5f;
    particles.velocities()[0] = 0.1f;
    particles.startTimes()[0] = 2.0f;
    particles.setPointSize(2.0f);
    ASSERT_TRUE(particles.upload());
    // x = -0.5 + 0.1 (Time - 2): texel (x + 1) * 32.
    const std::pair<float, std::vector<int>> cases[] = {{2.0f, {15, 16}}, {7.0f, {31, 32}}, {12.0f, {47, 48}}};
    // At time 7 the particle is at x = -0.5 + 0.1 * 5 = 0, which is texel (0 + 1) * 32 = 32. A
    // point two texels wide covers columns 31 and 32 there; five units of time more or less move
    // it by 16 texels.
    for (const auto& [time, columns] : cases) {
        SCOPED_TRACE(time);
        // Without this the columns lit by the previous time would still be there.
        fill(*target, 0, 0, 0, 0);
        target->bind();
        particles.drawTexturedSprites(*mover, textures.getTexture("sprite"), time);
        target->unbind();
        EXPECT_EQ(litColumns(*target, 32), columns);
    }
    // Starting from -1 keeps a query that wrote nothing from passing for an unbound program;
    // depthWrites starts from false for the same reason.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    for (GLenum capability : {GL_BLEND, GL_POINT_SPRITE, GL_VERTEX_PROGRAM_POINT_SIZE}) {
        EXPECT_FALSE(glIsEnabled(capability)) << capability;
    }
}

TEST_F(ParticleDraw, TheCloudsTimeGrowsByTenPerSecondOfDemoTime) {
    // Every particle drawn at x = Time - 0.5, three texels wide.
    addShader("clock",
              "uniform float Time; uniform float PointSize;\n"
              "void main() { gl_Position = vec4(Time - 0.5, 0.0, 0.0, 1.0); gl_PointSize = PointSize * 0.03; }",
              whiteFragment);
    // Both shader parameters name the same program, so the points land in the same place whichever
    // of the two they are drawn with.
    auto& cloud = makeEffect<ParticleSystemEffect>(
        "sparkles", "ParticleSystemEffect",
        {{"particleshader", "clock"}, {"particlespriteshader", "clock"}, {"texture", "sprite"}});
    // 16 ms frames pass 0, 0.16, 0.32: centres at texels 16, 21.12 and 26.24 of 64.
    const float centres[] = {16.0f, 21.12f, 26.24f};
    // The first frame still has Time 0. Each frame of 16 ms then adds 0.016 * 10 = 0.16, so x goes
    // from -0.5 to -0.34 and the centre from 16 to 0.66 * 32 = 21.12.
    for (float centre : centres) {
        fill(*target, 0, 0, 0, 0);
        target->bind();
        // The push and pop keep the translation that draw leaves behind from reaching the next
        // frame.
        glPushMatrix();
        cloud.draw(0, 16);
        // GL stores matrices by column, so element 14 is the translation along z.
        GLfloat modelview[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glPopMatrix();
        target->unbind();
        EXPECT_EQ(modelview[14], -10.0f) << "the translation stays for later effects";
        const std::vector<int> lit = litColumns(*target, 32);
        ASSERT_FALSE(lit.empty());
        // Column n covers n to n + 1, hence the added half: columns 15 and 16 have the mean 15.5
        // and the centre 16. The list has to hold something, or this would divide by zero.
        const float mean = std::accumulate(lit.begin(), lit.end(), 0.0f) / static_cast<float>(lit.size()) + 0.5f;
        EXPECT_NEAR(mean, centre, 0.6f);
    }
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(ParticleDraw, AMissingSpriteShaderIsReportedAndNothingIsDrawn) {
    // Both messages come out of makeEffect, so the capture has to be in place before it.
    CaptureLog captured;
    auto& cloud = makeEffect<ParticleSystemEffect>(
        "sparkles", "ParticleSystemEffect",
        {{"particleshader", "nothing"}, {"particlespriteshader", "nothing"}, {"texture", "sprite"}});
    EXPECT_EQ(captured.take(),
              "sparkles (ParticleSystemEffect): shader 'nothing' not found, unused\n"
              "sparkles (ParticleSystemEffect): shader 'nothing' not found, not drawn\n");
    target->bind();
    cloud.draw(0, 16);
    target->unbind();
    EXPECT_TRUE(litColumns(*target, 32).empty());
}

// An arena whose floor spans -6 ... 6 in x and z, with the two tanks' parts.
ObjectData arenaData(bool withFloor) {
    ObjectData data;
    MeshRecord floor;
    floor.id = 1;
    floor.name = "FloorMesh";
    floor.positions = {-6, 0, -6, 6, 0, -6, 6, 0, 6, -6, 0, 6};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    floor.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(floor);
    // The mesh is stored in either case. Without a floor only the node is left out, so it is the
    // search for the node's name that fails.
    data.meshes.push_back(floor);
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Ids run on without a gap: the tank parts start at 2 behind a floor and at 1 without one.
    int id = 1;
    if (withFloor) data.nodes.push_back({id++, NodeRecord::Mesh, 1, -1, "Floor", identity, -1});
    for (const char* name : {"TankBody", "TankTurret", "TankBarrel", "TankBody2", "TankTurret2", "TankBarrel2"}) {
        // Empty nodes at the origin are enough, since the tests need the parts found by name and
        // posed, not seen.
        data.nodes.push_back({id++, NodeRecord::Empty, 0, -1, name, identity, -1});
    }
    return data;
}

TEST_F(ParticleDraw, BuffersThatFailValidationGiveTheirNamesBack) {
    ParticleBuffer particles;
    ASSERT_TRUE(particles.create(4, 4, true));
    // GLEW's calls go through these global pointers, so replacing them reaches the calls inside
    // upload. The driver's function is saved before recordNames takes its place; saved afterwards,
    // recordNames would call itself without end.
    driverGenBuffers = __glewGenBuffers;
    const PFNGLBUFFERDATAPROC driverBufferData = __glewBufferData;
    __glewGenBuffers = recordNames;
    __glewBufferData = storeNothing;
    // The list outlives the test, so names from a repeated run would otherwise be counted as well.
    namesGiven.clear();
    bool uploaded = true;
    {
        CaptureLog quiet;
        uploaded = particles.upload();
    }
    // The driver's functions go back before the first check, because a failing ASSERT returns at
    // once and would leave the replacements to the tests that follow.
    __glewGenBuffers = driverGenBuffers;
    __glewBufferData = driverBufferData;
    EXPECT_FALSE(uploaded);
    ASSERT_EQ(namesGiven.size(), 4u);  // positions, colours, velocities, start times
    for (GLuint name : namesGiven) EXPECT_FALSE(glIsBuffer(name)) << "buffer " << name << " is still allocated";
}

class CarpetDraw : public ParticleDraw {};

TEST_F(CarpetDraw, TheCarpetIsLaidOnceOverTheFloorAndDrawnAsSprites) {
    addObject("arena", arenaData(true));
    // The effect looks for this texture under a fixed name; no parameter mentions it.
    addTexture("bender_overlay", 1, 1, {white});
    // ftransform applies the matrices that drawFromAbove sets, so a lit column can be traced back
    // to an x on the floor.
    addShader("carpet",
              "uniform float PointSize;\n"
              "void main() { gl_Position = ftransform(); gl_PointSize = PointSize * 0.05; }",
              "uniform sampler2D particle; uniform sampler2D texture;\n"
              "void main() { gl_FragColor = texture2D(texture, vec2(0.5)); }");
    auto& carpet = makeEffect<ParticleFormation>("carpet", "ParticleFormation",
                                                 {{"sprite", "sprite"}, {"shader", "carpet"}, {"scene", "arena"}});
    // Looking down the y axis at -5 ... 5: the carpet covers -4 ... 3.94 in x and z.
    auto drawFromAbove = [&] {
        fill(*target, 0, 0, 0, 0);
        target->bind();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-5, 5, -5, 5, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The turn takes a point (x, 0, z) to (x, -z, 0): x still runs along the columns, and the
        // floor faces the viewer instead of being seen edge on.
        glRotatef(90, 1, 0, 0);
        carpet.draw(0, 100);
        target->unbind();
    };
    drawFromAbove();
    // 64 texels cover 10 units, so x falls on texel (x + 5) * 6.4.
    const std::vector<int> lit = litColumns(*target, 32);
    ASSERT_FALSE(lit.empty());
    EXPECT_NEAR(lit.front(), 6.4f, 1.5f);  // x = -4: texel 6.4
    EXPECT_NEAR(lit.back(), 57.2f, 1.5f);  // x = 3.94: texel 57.2
    GLint depth = 0;
    // GL counts the bottom matrix too, so a depth of 1 means that nothing is left pushed.
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1) << "the texture matrix is popped";
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // A second init keeps the carpet even when the floor has moved away.
    Matrix4 moved;
    moved.setTranslation({100, 0, 0});
    // 100 units to the side is far outside the view, so a carpet laid anew over the moved floor
    // could not light the same columns.
    objects.get("arena")->getNode("Floor")->setLocalMatrix(moved);
    carpet.init();
    drawFromAbove();
    EXPECT_EQ(litColumns(*target, 32), lit);
}

TEST_F(CarpetDraw, AnArenaWithoutAFloorGetsNoCarpetAndAMessage) {
    addObject("arena", arenaData(false));
    addShader("carpet", "void main() { gl_Position = ftransform(); }", whiteFragment);
    CaptureLog captured;
    auto& carpet = makeEffect<ParticleFormation>("carpet", "ParticleFormation",
                                                 {{"sprite", "sprite"}, {"shader", "carpet"}, {"scene", "arena"}});
    // The two differ in weight: the missing overlay costs one part of the effect, the missing
    // floor the whole drawing.
    EXPECT_EQ(captured.take(),
              "carpet (ParticleFormation): texture 'bender_overlay' not found, that part is skipped\n"
              "carpet (ParticleFormation): node 'Floor' not found, not drawn\n");
    target->bind();
    carpet.draw(0, 100);
    target->unbind();
    EXPECT_TRUE(litColumns(*target, 32).empty());
}

class BomberDraw : public ParticleDraw {};

TEST_F(BomberDraw, TracksPoseTheTanksAndTracersFlyUpTheBarrel) {
    Scene* arena = addObject("arena", arenaData(true));
    auto& bomber = makeEffect<ParticleBombEffect>("robotbomber", "ParticleBombEffect", {},
                                                  {{"boom", {{0, 1.0f}}}, {"top2.anim", {{0, 3.0f}}}});
    // Asserted rather than expected, because the pointer is dereferenced after the frames.
    ASSERT_NE(arena->getNode("TankTurret2")->getTimeSource(), nullptr);
    // Looking at -60 ... 60 in x and y; the barrels stand at the origin, y axis up.
    target->bind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-60, 60, -60, 60, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    int32_t time = 0;
    // The 26 frames start at 0, 20 ... 500 ms, and the last one ends at 520 ms. The test does not
    // clear the target in between.
    for (int frame = 0; frame < 26; ++frame, time += 20) bomber.draw(time, 20);
    target->unbind();
    // top2.anim was given a key and its 3 reaches TankTurret2; no track was given for TankBody,
    // which reads 0.
    EXPECT_EQ(*arena->getNode("TankTurret2")->getTimeSource(), 3.0f);
    EXPECT_EQ(*arena->getNode("TankBody")->getTimeSource(), 0.0f);
    // Fired on the 26th frame (520 ms) and aged 20 ms: the dash runs from y = 7 to 17.
    struct Probe {
        int y;
        bool lit;
    };
    // y falls on texel (y + 60) * 64 / 120, so the dash runs from 35.7 to 41.07. It covers the
    // centres of texels 36 to 40, and the probes sit on both sides of each end.
    const Probe probes[] = {{35, false}, {36, true}, {40, true}, {41, false}};  // y = 12 is texel 38.4
    for (const Probe& p : probes) EXPECT_EQ(targetPixel(*target, 32, p.y)[0] > 128, p.lit) << p.y;
    // 1 is GL's initial line width; a wider one left behind would thicken the lines of later
    // effects.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}

}  // namespace
