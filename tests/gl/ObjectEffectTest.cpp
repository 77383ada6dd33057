// Any object drawn by ObjectEffect on a real GL context with the
// production's lit programs: a lit bar in the middle of a blue target, the
// background left elsewhere, the rotation, offset, alpha, light and
// animation tracks, the three views, a model brought in from glTF by the
// importer, the missing-resource reports and the GL state given back.
//
// Set OBJECT_EFFECT_SHOT to a file name to get a 256 x 256 PNG of the lit,
// textured object to look at.
#include "object/ObjectEffect.h"

#include "EffectHarness.h"
#include "ImportCommand.h"
#include "GLStateSnapshot.h"
#include "resources/FrameBufferObject.h"
#include "scene/Animation.h"
#include "scene/ObjectData.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"
#include "../support/ImportFixtures.h"
#include "../support/PngBytes.h"
#include "../support/ScratchDirectory.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int side = 64;
const RGBA blue{0, 0, 255, 255};

struct Face {
    Vec3 normal, u, v;
};

// u x v = normal, so each quad winds counter-clockwise seen from outside.
const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};

// A box of the half sizes around the origin, one normal per face, the whole
// texture on each face.
MeshRecord box(float hx, float hy, float hz) {
    MeshRecord mesh;
    mesh.id = 1;
    mesh.name = "Box";
    mesh.texcoords = {0, 0, 1, 0, 1, 1, 0, 1};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        mesh.normals.insert(mesh.normals.end(), {face.normal.x, face.normal.y, face.normal.z});
        for (const auto& c : corners) {
            mesh.positions.push_back(hx * (face.normal.x + c[0] * face.u.x + c[1] * face.v.x));
            mesh.positions.push_back(hy * (face.normal.y + c[0] * face.u.y + c[1] * face.v.y));
            mesh.positions.push_back(hz * (face.normal.z + c[0] * face.u.z + c[1] * face.v.z));
        }
        for (int corner : {0, 1, 2, 0, 2, 3}) mesh.indices.insert(mesh.indices.end(), {4 * f + corner, f, corner});
    }
    ObjectFileWriter::fitBounds(mesh);
    return mesh;
}

// A bar 4 long in x, 1 thick, light grey without ambient (so an unlit face
// is black); textured with "redtex" when asked; with a camera at (0, 0, 10)
// and the node moved 2 along x over the first second when animated.
ObjectData barObject(bool textured, bool animated) {
    ObjectData data;
    data.meshes.push_back(box(2.0f, 0.5f, 0.5f));
    data.textures.push_back({1, "Red", "redtex"});
    data.materials.push_back({1, "Grey", {0, 0, 0, 0}, {0.8f, 0.8f, 0.8f, 0}, textured ? 1 : -1});
    data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Bar", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1});
    data.nodes.push_back({2, NodeRecord::Camera, 0, 0, "Front", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1}, 0});
    // The camera's key: 10 along z, rotation x 90 so it looks down -z.
    data.tracks.push_back({TrackRecord::Camera, 2, {{0, {0, 0, 10}, {90, 0, 0}}}});
    if (animated) data.tracks.push_back({TrackRecord::MeshNode, 1, {{0, {0, 0, 0}, {0, 0, 0}}, {1, {2, 0, 0}, {0, 0, 0}}}});
    return data;
}

// The same bar as a glTF 2.0 model, amber, one vertex a face corner: its
// node "Bar" lies along x under "Stand", which a quarter turn about z stands
// up.
std::string standingBarGltf() {
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        for (const auto& c : corners) {
            positions.push_back(2.0f * (face.normal.x + c[0] * face.u.x + c[1] * face.v.x));
            positions.push_back(0.5f * (face.normal.y + c[0] * face.u.y + c[1] * face.v.y));
            positions.push_back(0.5f * (face.normal.z + c[0] * face.u.z + c[1] * face.v.z));
            normals.insert(normals.end(), {face.normal.x, face.normal.y, face.normal.z});
        }
        for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(4 * f + corner));
    }
    import_fixtures::GltfBuffer buffer;
    const int position = buffer.floats(positions, 24, "VEC3", ",\"min\":[-2,-0.5,-0.5],\"max\":[2,0.5,0.5]");
    const int normal = buffer.floats(normals, 24, "VEC3");
    const int index = buffer.shorts(indices);
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[{\"name\":\"Stand\",\"children\":[1],\"rotation\":[0,0,0.7071068,0.7071068]},"
           "{\"name\":\"Bar\",\"mesh\":0}],"
           "\"meshes\":[{\"name\":\"Box\",\"primitives\":[{\"attributes\":{\"POSITION\":" +
           std::to_string(position) + ",\"NORMAL\":" + std::to_string(normal) + "},\"indices\":" +
           std::to_string(index) + ",\"material\":0}]}],"
           "\"materials\":[{\"name\":\"Amber\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.9,0.5,0.1,1]}}],"
           "\"bufferViews\":" + buffer.views() + ",\"accessors\":" + buffer.accessors() +
           ",\"buffers\":" + buffer.buffers() + "}";
}

bool isBlue(const RGBA& p) { return p[0] < 8 && p[1] < 8 && p[2] > 247; }

// Lit grey: red and green well up and equal, blue no more than them.
bool isLitGrey(const RGBA& p) { return p[0] > 60 && p[0] == p[1] && p[2] <= p[0] + 1; }

class ObjectEffectDraw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addProductionShader("light_directional", {"light_directional"});
        addProductionShader("light_textured_directional", {"light_textured_directional"});
        addTexture("redtex", 1, 1, {RGBA{255, 0, 0, 255}});
        target = addFBO("target", side, side, true);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(screen.fieldOfView, 1.0, screen.nearPlane, screen.farPlane);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void addBar(bool textured = false, bool animated = false) {
        addObject("bar", barObject(textured, animated))->bindTextures(textures);
    }

    // A still turning camera 10 units in front of the middle, level with it.
    ObjectEffect& makeObjectEffect(const Keys& keys, const Settings& extra = {}) {
        Settings settings = {{"object", "bar"},        {"camera", "none"},
                             {"path", "none"},         {"distance", "10"},
                             {"turn_speed", "0"},      {"elevation", "0"},
                             {"shader", "light_directional"}, {"textured_shader", "light_textured_directional"}};
        for (const auto& [key, value] : extra) settings[key] = value;
        return makeEffect<ObjectEffect>("model", "ObjectEffect", settings, keys);
    }

    void drawInto(ObjectEffect& effect, int32_t time = 0) {
        fill(*target, 0, 0, 1, 1);
        target->bind();
        effect.draw(time, 16);
        target->unbind();
    }

    RGBA at(int x, int y) { return targetPixel(*target, x, y); }

    int litCount() {
        int count = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) count += isBlue(at(x, y)) ? 0 : 1;
        return count;
    }

    FrameBufferObject* target = nullptr;
};

// From 10 units away under 50 degrees the bar's half length of 2 spans some
// 14 pixels, its half thickness some 3.
TEST_F(ObjectEffectDraw, DrawsTheLitObjectInTheMiddleAndLeavesTheBackground) {
    addBar();
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}});
    drawInto(effect);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{32, 32}, {22, 32}, {42, 32}, {32, 34}}) {
        EXPECT_TRUE(isLitGrey(at(x, y))) << x << "," << y;
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {61, 61}, {32, 40}, {32, 24}, {50, 32}, {14, 32}}) {
        EXPECT_TRUE(isBlue(at(x, y))) << x << "," << y;
    }
}

TEST_F(ObjectEffectDraw, AlphaZeroDrawsNothingAndHalfBlends) {
    addBar();
    ObjectEffect& hidden = makeObjectEffect({{"alpha", {{0, 0.0f}}}});
    drawInto(hidden);
    EXPECT_EQ(litCount(), 0);
    ObjectEffect& opaque = makeObjectEffect({{"alpha", {{0, 1.0f}}}});
    drawInto(opaque);
    const RGBA full = at(32, 32);
    ObjectEffect& half = makeObjectEffect({{"alpha", {{0, 0.5f}}}});
    drawInto(half);
    const RGBA mixed = at(32, 32);
    EXPECT_NEAR(mixed[0], full[0] / 2, 2);
    EXPECT_NEAR(mixed[2], (full[2] + 255) / 2, 2);
}

// A quarter turn about z stands the bar up; the offset moves it right.
TEST_F(ObjectEffectDraw, RotationAndOffsetMoveTheObject) {
    addBar();
    struct Case {
        const char* name;
        Keys keys;
        std::vector<std::pair<int, int>> covered, clear;
    } cases[] = {
        {"level", {}, {{42, 32}, {22, 32}}, {{32, 42}, {32, 22}}},
        {"rot.z 90", {{"rot.z", {{0, 90.0f}}}}, {{32, 42}, {32, 22}}, {{42, 32}, {22, 32}}},
        {"rot.y 90", {{"rot.y", {{0, 90.0f}}}}, {{32, 32}}, {{42, 32}, {22, 32}}},
        {"pos.x 2", {{"pos.x", {{0, 2.0f}}}}, {{50, 32}, {36, 32}}, {{14, 32}, {28, 32}}},
        {"scale 1", {{"scale", {{0, 1.0f}}}}, {{56, 32}, {8, 32}}, {{32, 44}}},
    };
    for (Case& c : cases) {
        c.keys["alpha"] = {{0, 1.0f}};
        ObjectEffect& effect = makeObjectEffect(c.keys);
        drawInto(effect);
        for (const auto& [x, y] : c.covered) EXPECT_FALSE(isBlue(at(x, y))) << c.name << " at " << x << "," << y;
        for (const auto& [x, y] : c.clear) EXPECT_TRUE(isBlue(at(x, y))) << c.name << " at " << x << "," << y;
    }
}

// The light tracks colour the face towards the viewer; a light from behind
// leaves it black (the material has no ambient colour).
TEST_F(ObjectEffectDraw, LightTracksSetDirectionAndColour) {
    addBar();
    struct Case {
        const char* name;
        Keys keys;
        bool red, green, blue;
    } cases[] = {
        {"default white", {}, true, true, true},
        {"red from the front", {{"light.z", {{0, 1.0f}}}, {"light.r", {{0, 1.0f}}}}, true, false, false},
        {"green from the front", {{"light.z", {{0, 1.0f}}}, {"light.g", {{0, 1.0f}}}}, false, true, false},
        {"white from behind", {{"light.z", {{0, -1.0f}}}}, false, false, false},
    };
    for (Case& c : cases) {
        c.keys["alpha"] = {{0, 1.0f}};
        ObjectEffect& effect = makeObjectEffect(c.keys);
        drawInto(effect);
        const RGBA p = at(32, 32);
        EXPECT_EQ(p[0] > 100, c.red) << c.name << ": " << int(p[0]);
        EXPECT_EQ(p[1] > 100, c.green) << c.name << ": " << int(p[1]);
        EXPECT_EQ(p[2] > 100, c.blue) << c.name << ": " << int(p[2]);
    }
}

// Straight on with a white light from the front: the texel itself.
TEST_F(ObjectEffectDraw, TexturedMaterialsUseTheLitTexture) {
    addBar(true);
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}, {"light.z", {{0, 1.0f}}}});
    drawInto(effect);
    const RGBA p = at(32, 32);
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 50);
    EXPECT_LT(p[2], 50);
}

// "anim" counts in seconds like the key times: at 1 the bar has moved 2
// along x; at 0.5 half of that.
TEST_F(ObjectEffectDraw, AnimTrackSamplesTheNodeAnimationInSeconds) {
    addBar(false, true);
    for (const auto& [anim, right, left] : std::vector<std::tuple<float, int, int>>{{0.0f, 44, 20}, {1.0f, 58, 34}}) {
        ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}, {"anim", {{0, anim}}}});
        drawInto(effect);
        EXPECT_FALSE(isBlue(at(right, 32))) << anim;
        EXPECT_TRUE(isBlue(at(left - 6, 32))) << anim;
    }
}

// The object's camera and a camera path both look at its origin from 10
// units along z, as the turning camera does with the bar's middle there.
TEST_F(ObjectEffectDraw, ObjectCameraAndCameraPathGiveTheView) {
    addBar();
    auto path = std::make_unique<Animation>();
    for (int i = 0; i < 4; ++i) path->addKey({{0.0f, 0.0f, 10.0f}, 0.0f, 0.0f});
    animations.add("flight", std::move(path));
    for (const Settings& view : {Settings{{"camera", "Front"}}, Settings{{"path", "flight"}}}) {
        ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}}, view);
        drawInto(effect);
        EXPECT_TRUE(isLitGrey(at(32, 32))) << view.begin()->second;
        EXPECT_FALSE(isBlue(at(42, 32))) << view.begin()->second;
        EXPECT_TRUE(isBlue(at(32, 42))) << view.begin()->second;
    }
}

TEST_F(ObjectEffectDraw, TheTurningCameraGoesRound) {
    addBar();
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}}, {{"turn_speed", "90"}});
    drawInto(effect, 0);
    EXPECT_FALSE(isBlue(at(42, 32)));
    drawInto(effect, 1000);
    EXPECT_TRUE(isBlue(at(42, 32)));
    EXPECT_FALSE(isBlue(at(32, 32)));
}

// The importer's object file as the engine loads it: the node tree's turn
// stands the bar up, and the material's colour is lit by the effect's light.
TEST_F(ObjectEffectDraw, DrawsAModelImportedFromGltf) {
    ScratchDirectory scratch;
    const std::string model = scratch.write("bar.gltf", standingBarGltf()).string();
    const std::string object = scratch.directory() + "bar.obj";
    {
        CaptureLog log;
        ASSERT_EQ(ImportCommand::run({model, object}), 0) << log.text() << log.errorText();
    }
    ASSERT_TRUE(loadObject("bar", object));
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}, {"light.z", {{0, 1.0f}}}});
    drawInto(effect);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{32, 32}, {32, 42}, {32, 22}}) {
        const RGBA p = at(x, y);
        EXPECT_TRUE(p[0] > 150 && p[0] > p[1] + 40 && p[1] > p[2] + 40)
            << "amber at " << x << "," << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{42, 32}, {22, 32}, {2, 2}, {61, 61}}) {
        EXPECT_TRUE(isBlue(at(x, y))) << x << "," << y;
    }
}

// Each missing resource is reported once, at init, and nothing is drawn.
TEST_F(ObjectEffectDraw, MissingResourcesAreReportedOnceAndSkipTheDraw) {
    addBar();
    struct Case {
        Settings settings;
        const char* report;
    } cases[] = {
        {{{"object", "ghost"}}, "model (ObjectEffect): object 'ghost' not found, not drawn\n"},
        {{{"camera", "Side"}}, "model (ObjectEffect): camera 'Side' not found, not drawn\n"},
        {{{"path", "nowhere"}}, "model (ObjectEffect): animation 'nowhere' not found, not drawn\n"},
        {{{"shader", "unlit"}}, "model (ObjectEffect): shader 'unlit' not found, not drawn\n"},
    };
    for (const Case& c : cases) {
        CaptureLog log;
        ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}}, c.settings);
        EXPECT_EQ(log.take(), c.report);
        drawInto(effect);
        drawInto(effect);
        EXPECT_EQ(log.take(), "");
        EXPECT_EQ(litCount(), 0) << c.report;
    }
}

// Switches, matrices, binding, program, texture and the lights the
// draw uses all come back as they were.
TEST_F(ObjectEffectDraw, GivesTheGLStateBack) {
    addBar(true);
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 0.5f}}}, {"rot.y", {{0, 30.0f}}}});
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ONE);
    const float before[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    glLightfv(GL_LIGHT1, GL_DIFFUSE, before);
    glEnable(GL_LIGHT1);
    const std::vector<float> view = modelView();
    target->bind();
    const GLStateSnapshot start = GLStateSnapshot::take();
    effect.draw(0, 16);
    const GLStateSnapshot end = GLStateSnapshot::take();
    target->unbind();
    for (GLenum capability : GLStateSnapshot::switches) {
        EXPECT_EQ(end.enabled(capability), start.enabled(capability)) << capability;
    }
    EXPECT_EQ(end.projectionDepth, start.projectionDepth);
    EXPECT_EQ(end.modelviewDepth, start.modelviewDepth);
    EXPECT_EQ(end.matrixMode, start.matrixMode);
    EXPECT_EQ(end.projection, start.projection);
    EXPECT_EQ(end.framebuffer, start.framebuffer);
    EXPECT_EQ(end.program, start.program);
    EXPECT_EQ(end.texture, start.texture);
    EXPECT_EQ(modelView(), view);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    EXPECT_EQ(source, GL_ONE);
    float after[4] = {};
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, after);
    EXPECT_EQ(std::vector<float>(after, after + 4), std::vector<float>(before, before + 4));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    glDisable(GL_LIGHT1);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Nodes keep the instance the production gave them; the effect's programs
// are only lent for the draw.
TEST_F(ObjectEffectDraw, LendsItsProgramsOnlyForTheDraw) {
    addBar();
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}});
    drawInto(effect);
    EXPECT_EQ(objects.get("bar")->getNode("Bar")->getShaderInstance(), nullptr);
}

// A larger frame of the textured bar, turned and lit from the upper left,
// for a person to look at.
TEST_F(ObjectEffectDraw, WritesAFrameToLookAtWhenAsked) {
    const char* file = std::getenv("OBJECT_EFFECT_SHOT");
    if (!file) GTEST_SKIP() << "OBJECT_EFFECT_SHOT not set";
    addBar(true);
    FrameBufferObject* shot = addFBO("shot", 256, 256, true);
    ObjectEffect& effect = makeObjectEffect({{"alpha", {{0, 1.0f}}}, {"rot.x", {{0, 20.0f}}}}, {{"distance", "0"},
                                            {"turn_speed", "30"}, {"elevation", "15"}});
    fill(*shot, 0.1f, 0.1f, 0.3f, 1);
    shot->bind();
    effect.draw(1500, 16);
    std::vector<uint8_t> pixels(256 * 256 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    shot->unbind();
    std::vector<uint8_t> rows(pixels.size());
    for (int y = 0; y < 256; ++y) std::copy_n(&pixels[(255 - y) * 256 * 3], 256 * 3, &rows[y * 256 * 3]);
    writeBytes(file, pngBytes(256, 256, 3, rows));
}

}  // namespace
