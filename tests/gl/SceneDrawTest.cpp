#include "core/GLError.h"
#include "render/ShaderColor.h"
#include "resources/Shader.h"
#include "scene/Animation.h"
#include "scene/CameraPath.h"
#include "scene/Light.h"
#include "scene/Material.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "GLTestContext.h"

#include "../support/CaptureLog.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

const RGBA black{0, 0, 0, 255};
const RGBA green{0, 255, 0, 255};
const RGBA red{255, 0, 0, 255};

std::array<float, 16> translated(float x, float y, float z) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// A square of side 0.2 around the origin, two triangles, positions only.
MeshRecord square() {
    MeshRecord mesh;
    mesh.id = 1;
    mesh.name = "Square";
    mesh.positions = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, 0.1f, 0.1f, 0, -0.1f, 0.1f, 0};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    ObjectFileWriter::fitBounds(mesh);
    return mesh;
}

// Window pixel of a point in normalised device coordinates.
int toPixel(float ndc) {
    return static_cast<int>((ndc + 1) * 0.5f * GLTestContext::width);
}

class SceneDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        path = testing::TempDir() + "scene_draw_" + std::to_string(getpid()) + ".obj";
        ASSERT_TRUE(shader.compileVertex("void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }"));
        ASSERT_TRUE(shader.compileFragment("uniform vec4 color; void main() { gl_FragColor = color; }"));
        ASSERT_TRUE(shader.link()) << shader.getErrorLog();
        instance.setColor(0, 1, 0, 1);
    }
    void TearDown() override {
        std::remove(path.c_str());
        EXPECT_TRUE(checkGLError("SceneDraw"));
    }

    // Root at rootAt with a square; its child one unit of x further with the same square.
    std::unique_ptr<Scene> loadPair(std::array<float, 16> rootAt) {
        ObjectData data;
        data.meshes.push_back(square());
        data.nodes.push_back({1, NodeRecord::Mesh, 1, -1, "Root", rootAt, -1});
        data.nodes.push_back({2, NodeRecord::Mesh, 1, 1, "Child", translated(1, 0, 0), -1});
        ObjectFileWriter writer;
        EXPECT_TRUE(writer.save(data, path)) << writer.getError();
        ObjectFile file(path);
        std::unique_ptr<Scene> scene = file.load();
        EXPECT_TRUE(scene) << file.getError();
        return scene;
    }

    std::string path;
    Shader shader;
    ShaderColor instance{&shader};
};

}  // namespace

TEST_F(SceneDraw, AMeshLandsWhereItsMatrixPutsIt) {
    std::unique_ptr<Scene> scene = loadPair(translated(-0.5f, 0.5f, 0));
    ASSERT_TRUE(scene);
    scene->setShaderForAll(&instance);
    scene->drawTree(0, SceneNode::Solid);
    EXPECT_EQ(pixel(toPixel(-0.5f), toPixel(0.5f)), green);
    EXPECT_EQ(pixel(toPixel(0.5f), toPixel(0.5f)), green);  // the child, one unit further
    EXPECT_EQ(pixel(toPixel(0), toPixel(0)), black);
    EXPECT_EQ(pixel(toPixel(-0.5f), toPixel(-0.5f)), black);

    // The batched draw uses the world matrices of the last update.
    glClear(GL_COLOR_BUFFER_BIT);
    scene->getNode("Root")->setLocalMatrix(Matrix4(translated(-0.5f, -0.5f, 0).data()));
    scene->updateTransforms(0);
    scene->drawByMesh();
    EXPECT_EQ(pixel(toPixel(-0.5f), toPixel(-0.5f)), green);
    EXPECT_EQ(pixel(toPixel(0.5f), toPixel(-0.5f)), green);
    EXPECT_EQ(pixel(toPixel(-0.5f), toPixel(0.5f)), black);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

TEST_F(SceneDraw, ANodeWithoutAShaderInstanceDrawsItsRedBoundingBox) {
    std::unique_ptr<Scene> scene = loadPair(translated(0, 0, 0));
    ASSERT_TRUE(scene);
    scene->getNode("Child")->setVisible(false, false);
    scene->drawTree(0, SceneNode::Solid);
    // The box's left edge at x = -0.1, not its inside.
    EXPECT_EQ(pixel(toPixel(-0.1f), toPixel(0)), red);
    EXPECT_EQ(pixel(toPixel(0), toPixel(0)), black);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
}

TEST_F(SceneDraw, DrawByMeshSkipsHiddenNodesOnly) {
    std::unique_ptr<Scene> scene = loadPair(translated(-0.5f, 0, 0));
    ASSERT_TRUE(scene);
    scene->setShaderForAll(&instance);
    scene->getNode("Root")->setVisible(false, false);
    scene->updateTransforms(0);
    scene->drawByMesh();
    EXPECT_EQ(pixel(toPixel(-0.5f), toPixel(0)), black);
    EXPECT_EQ(pixel(toPixel(0.5f), toPixel(0)), green);

    // A tree draw hides the whole subtree, unless forced.
    glClear(GL_COLOR_BUFFER_BIT);
    scene->drawTree(0, SceneNode::Solid);
    EXPECT_EQ(pixel(toPixel(0.5f), toPixel(0)), black);
    scene->getRoots()[0]->drawTree(0, true, SceneNode::Solid, false);
    EXPECT_EQ(pixel(toPixel(-0.5f), toPixel(0)), green);
    EXPECT_EQ(pixel(toPixel(0.5f), toPixel(0)), green);
}

namespace {

// Counts the nodes drawn: each begins its shading once.
class CountingColor : public ShaderColor {
public:
    using ShaderColor::ShaderColor;
    void begin(const Material* material) override {
        ++begun;
        ShaderColor::begin(material);
    }
    int begun = 0;
};

std::vector<uint8_t> wholeFrame() {
    std::vector<uint8_t> frame(static_cast<size_t>(GLTestContext::width) * GLTestContext::height * 4);
    glReadPixels(0, 0, GLTestContext::width, GLTestContext::height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    return frame;
}

}  // namespace

// Culling leaves out exactly the nodes that draw nothing: the frame is the
// one drawn without it. The squares' box comes from their vertices, not from
// the file, whose bounds here lie far away.
TEST_F(SceneDraw, CullingSkipsOnlyNodesOutsideTheView) {
    MeshRecord mesh = square();
    mesh.boundsMin = {50, 50, 50};
    mesh.boundsMax = {51, 51, 51};
    ObjectData data;
    data.meshes.push_back(mesh);
    const std::array<float, 16> places[] = {
        translated(0, 0, 0),       // inside
        translated(0.95f, 0, 0),   // across the right edge
        translated(1.5f, 0, 0),    // right of the view
        translated(0, -1.5f, 0),   // below it
        translated(0, 0, 1.5f),    // beyond the depth range
    };
    for (int i = 0; i < 5; ++i) {
        data.nodes.push_back({i + 1, NodeRecord::Mesh, 1, -1, "N" + std::to_string(i), places[i], -1});
    }
    ObjectFileWriter writer;
    ASSERT_TRUE(writer.save(data, path)) << writer.getError();
    ObjectFile file(path);
    std::unique_ptr<Scene> scene = file.load();
    ASSERT_TRUE(scene) << file.getError();
    CountingColor counting(&shader);
    counting.setColor(0, 1, 0, 1);
    scene->setShaderForAll(&counting);
    scene->updateTransforms(0);

    scene->drawByMesh();
    const std::vector<uint8_t> drawnAll = wholeFrame();
    EXPECT_EQ(counting.begun, 5);
    EXPECT_EQ(pixel(GLTestContext::width - 1, toPixel(0)), green) << "the square across the edge";

    glClear(GL_COLOR_BUFFER_BIT);
    counting.begun = 0;
    scene->setCullsOutsideView(true);
    scene->drawByMesh();
    EXPECT_EQ(counting.begun, 2);
    EXPECT_TRUE(wholeFrame() == drawnAll);
}

TEST_F(SceneDraw, LightsAndMaterialsSetTheFixedFunctionState) {
    Scene scene;
    Light* light = scene.own(std::make_unique<Light>());
    light->setColour(1, 0.5f, 0.25f);
    scene.addLight("Sun", light);
    scene.enableLights();
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLfloat value[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, value);
    EXPECT_EQ(std::vector<float>(value, value + 4), (std::vector<float>{1, 0.5f, 0.25f, 1}));
    glGetLightfv(GL_LIGHT0, GL_POSITION, value);
    EXPECT_FLOAT_EQ(value[1], 1);  // the identity's z axis turned into y
    EXPECT_EQ(value[3], 0);
    EXPECT_EQ(light->getLightNumber(), GLenum(GL_LIGHT0));
    scene.disableLights();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));

    Material material;
    material.setAmbient(0.1f, 0.2f, 0.3f);
    material.setDiffuse(0.4f, 0.5f, 0.6f);
    material.setSpecular(0.7f, 0.8f, 0.9f);
    material.setShininess(20);
    material.apply();
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, value);
    EXPECT_FLOAT_EQ(value[3], 0.4f);  // ambient's alpha is diffuse red
    glGetMaterialfv(GL_BACK, GL_SPECULAR, value);
    EXPECT_FLOAT_EQ(value[3], 20);  // specular's alpha is the shininess
}

TEST_F(SceneDraw, CameraPathClampsTheFractionAndLoadsTheView) {
    Animation animation;
    animation.setMode(Animation::Linear);
    animation.addKey({{1, 2, 3}, 0, 90});
    animation.addKey({{5, 2, 3}, 0, 90});
    CameraPath path(&animation);
    const auto viewAt = [&path](double fraction) {
        glLoadIdentity();
        path.applyAt(fraction);
        std::array<float, 16> m;
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    };
    const std::array<float, 16> start = viewAt(0);
    EXPECT_EQ(viewAt(-3), start);
    // Heading 90 looks along +x; the camera at (1, 2, 3) sees the origin at
    // view (-3, -2, 1): the translation column of R * T(-p).
    EXPECT_NEAR(start[12], -3, 1e-5f);
    EXPECT_NEAR(start[13], -2, 1e-5f);
    EXPECT_NEAR(start[14], 1, 1e-5f);
    // 1 is outside the path: the line, and the view of the last good sample.
    CaptureLog captured;
    const std::array<float, 16> end = viewAt(7);
    EXPECT_EQ(captured.take(), "OUT OF RANGE 1\n");
    EXPECT_EQ(end, start);
}
