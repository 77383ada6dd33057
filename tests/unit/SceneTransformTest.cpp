/*
 * Checks how a scene node's matrix comes about and how it passes down the tree. A local matrix, a
 * spin or an animation gives the node's current matrix, and a scene update multiplies it by the
 * parent's. Further tests cover copies of subtrees, visibility and shaders spread to children, and
 * the numbering and direction of lights. Matrices are written column by column, so elements 12 to
 * 14 hold the translation.
 */
#include "render/ShaderColor.h"
#include "scene/Light.h"
#include "scene/Matrix4.h"
#include "scene/NodeAnimation.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

namespace {

// Sines and cosines of right angles are not exact in floating point, hence the tolerance; what and
// the index tell which matrix and element failed.
void expectNear(const Matrix4& actual, const std::array<float, 16>& expected, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " element " << i;
}

Matrix4 translation(float x, float y, float z) {
    Matrix4 m;
    m.setTranslation({x, y, z});
    return m;
}

// Sets just the child's link to its parent. A test that walks down the tree must also call
// addChild on the parent.
std::unique_ptr<SceneNode> nodeNamed(const std::string& name, SceneNode* parent = nullptr) {
    auto node = std::make_unique<SceneNode>();
    node->setName(name);
    node->setParent(parent);
    return node;
}

}  // namespace

TEST(SceneTransform, WithoutSpinTheLocalMatrixIsUsedExactly) {
    SceneNode node;
    // The exact comparison below works because no arithmetic touches the matrix when there is no
    // spin, whatever the time.
    const float values[16] = {0.5f, 0.25f, 0, 0, -0.25f, 0.5f, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    node.setLocalMatrix(Matrix4(values));
    node.computeLocal(123.0f);
    EXPECT_EQ(node.getCurrentMatrix(), Matrix4(values));
}

TEST(SceneTransform, SpinTurnsOnTheRightOfTheLocalMatrix) {
    SceneNode node;
    node.setLocalMatrix(translation(1, 2, 3));
    // The last value is a rate in degrees per unit of time: 45 * 2 = 90. Multiplied on the left
    // instead, the spin would also turn the translation (1, 2, 3) into (-2, 1, 3).
    node.setSpin(0, 0, 1, 45);
    node.computeLocal(2);  // 90 degrees about z
    // Columns: x -> y, y -> -x; the translation stays.
    expectNear(node.getCurrentMatrix(), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, "spin z");
    // A new spin replaces the old one, and each computeLocal starts again from the local matrix,
    // so the earlier turn about z leaves no trace.
    node.setSpin(1, 0, 0, 90);
    node.computeLocal(1);  // 90 degrees about x: y -> z
    expectNear(node.getCurrentMatrix(), {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 2, 3, 1}, "spin x");
    node.setSpin(1, 0, 0, -90);  // only positive rates spin
    node.computeLocal(1);
    EXPECT_EQ(node.getCurrentMatrix(), translation(1, 2, 3));
}

TEST(SceneTransform, AnimatedRotationAndTranslation) {
    NodeAnimation animation;
    animation.setRotationKey(0, {90, 0, 0});
    SceneNode node;
    node.setAnimation(&animation);
    // Writes the current matrix directly; computeLocal then replaces the rotation and keeps this
    // translation.
    node.setPosition(4, 5, 6, false);
    node.computeLocal(0);
    // (90, 0, 0) turns y into z; without position keys the translation stays.
    expectNear(node.getCurrentMatrix(), {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 4, 5, 6, 1}, "about x");

    animation.setRotationKey(0, {0, 90, 0});
    animation.setPositionKey(0, {1, 1, 1});
    node.computeLocal(0);
    // (0, 90, 0) turns about z by -90 degrees: x -> -y.
    expectNear(node.getCurrentMatrix(), {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1}, "about -z");

    animation.setRotationKey(0, {0, 0, 90});
    node.computeLocal(0);
    // The third angle turns about y: x -> -z.
    expectNear(node.getCurrentMatrix(), {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, "about y");

    // An external time source overrides the time given.
    float external = 0;
    // With linear keys at 0 and 10000 the position leaves (1, 1, 1) as soon as time passes 0. The
    // exact match below therefore shows that the external 0 was used and not the 10 passed in.
    animation.setPositionKey(10000, {3, 3, 3});
    animation.setMode(NodeAnimation::Linear);
    node.setTimeSource(&external);
    node.computeLocal(10);
    EXPECT_EQ(node.currentTranslation(), (Vec3{1, 1, 1}));
}

TEST(SceneTransform, SetRotationAndSetPositionWriteTheCurrentMatrix) {
    Scene scene;
    SceneNode* parent = scene.addNode(nodeNamed("P"));
    SceneNode* child = scene.addNode(nodeNamed("C", parent));
    parent->addChild(child);
    // The last argument passes the change on to the children, so the child ends with the same
    // matrix.
    parent->setRotation(0, 90, 0, true);
    // Rz(0) * Ry(-90) * Rx(0): x -> z.
    expectNear(parent->getCurrentMatrix(), {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}, "parent");
    EXPECT_EQ(child->getCurrentMatrix(), parent->getCurrentMatrix());
    // With false the child keeps its own translation.
    parent->setPosition(1, 2, 3, false);
    EXPECT_EQ(parent->currentTranslation(), (Vec3{1, 2, 3}));
    EXPECT_EQ(child->currentTranslation(), (Vec3{0, 0, 0}));
}

TEST(SceneTransform, UpdateComposesWorldMatricesDownTheChain) {
    Scene scene;
    SceneNode* a = scene.addNode(nodeNamed("A"));
    SceneNode* b = scene.addNode(nodeNamed("B", a));
    SceneNode* c = scene.addNode(nodeNamed("C", b));
    a->addChild(b);
    b->addChild(c);
    a->setLocalMatrix(translation(10, 0, 0));
    // The zero translation changes nothing; B is a plain turn of 90 degrees about z.
    b->setLocalMatrix(Matrix4::rotationZ(Matrix4::radiansDouble(90)) * translation(0, 0, 0));
    c->setLocalMatrix(translation(1, 0, 0));
    c->setVisible(false, false);  // hidden nodes are updated too
    // Each world matrix is the parent's world matrix times the node's own, so a parent must be
    // done before its children. C's offset (1, 0, 0) becomes (0, 1, 0) through B and (10, 1, 0)
    // through A.
    scene.updateTransforms(0);
    // C sits 1 along B's x axis, which A's frame sees as +y.
    expectNear(c->getCurrentMatrix(), {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 1, 0, 1}, "world of C");
    EXPECT_EQ(scene.getRoots(), std::vector<SceneNode*>{a});
}

TEST(SceneTransform, RigidInverseUndoesTheNodeTransform) {
    const Matrix4 m = translation(1, 2, 3) * Matrix4::rotationY(Matrix4::radiansDouble(90));
    // R is x -> -z, z -> x; the inverse has R^T and translation -R^T t = (3, -2, -1).
    expectNear(m.rigidInverse(), {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1}, "inverse");
    // Transposing undoes the rotation part because the matrix has no scale.
    expectNear(m.rigidInverse() * m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "product");
}

TEST(Scene, CloneSubtreeNamesTheCopies) {
    Scene scene;
    SceneNode* droid = scene.addNode(nodeNamed("Droid0"));
    SceneNode* arm = scene.addNode(nodeNamed("Arm", droid));
    SceneNode* leg = scene.addNode(nodeNamed("Leg", droid));
    SceneNode* hand = scene.addNode(nodeNamed("Hand", arm));
    droid->addChild(arm);
    droid->addChild(leg);
    arm->addChild(hand);
    hand->setVisible(false, false);
    float time = 3;
    hand->setTimeSource(&time);

    // The root copy takes the given name, and each level below adds _c and the child's index: Hand
    // is child 0 of child 0, hence Droid_c0_c0.
    SceneNode* copy = scene.cloneSubtree(*droid, "Droid", nullptr);
    EXPECT_EQ(copy->getName(), "Droid");
    ASSERT_EQ(copy->childCount(), 2);
    EXPECT_EQ(copy->getChild(0)->getName(), "Droid_c0");
    EXPECT_EQ(copy->getChild(1)->getName(), "Droid_c1");
    SceneNode* handCopy = copy->getChild(0)->getChild(0);
    EXPECT_EQ(handCopy->getName(), "Droid_c0_c0");
    EXPECT_EQ(handCopy->getParent(), copy->getChild(0));
    EXPECT_FALSE(handCopy->isVisible());
    // The copy shares the pointer to the same float, so that float must outlive both nodes.
    EXPECT_EQ(handCopy->getTimeSource(), &time);
    EXPECT_EQ(handCopy->getId(), 0u);
    EXPECT_EQ(scene.getNode("Droid_c0_c0"), handCopy);
    // The originals keep their children.
    EXPECT_EQ(droid->getChild(0), arm);
    // Four originals and four copies; the scene lists the copies as nodes of its own.
    EXPECT_EQ(scene.getNodes().size(), 8u);
}

TEST(Scene, VisibilityAndShaderTrees) {
    Scene scene;
    SceneNode* root = scene.addNode(nodeNamed("Root"));
    SceneNode* leaf = scene.addNode(nodeNamed("Leaf", root));
    root->addChild(leaf);
    // With false as second argument the change stops at this node; the call with one argument
    // below reaches the leaf too.
    root->setVisible(false, false);
    EXPECT_TRUE(leaf->isVisible());
    root->setVisible(false);
    EXPECT_FALSE(leaf->isVisible());
    ShaderColor instance;
    root->setShaderTree(&instance);
    EXPECT_EQ(leaf->getShaderInstance(), &instance);
    // A later node of a name replaces the earlier in the name map.
    SceneNode* second = scene.addNode(nodeNamed("Leaf"));
    EXPECT_EQ(scene.getNode("Leaf"), second);
}

TEST(Scene, LightsAreNumberedInNameOrderUpToFour) {
    Scene scene;
    std::vector<Light*> created;
    // Added out of order on purpose: the numbering follows the names, so a to d get GL_LIGHT0 to
    // GL_LIGHT3 and e is left out with one log line.
    for (const char* name : {"e", "c", "a", "d", "b"}) {
        Light* light = scene.own(std::make_unique<Light>());
        light->setName(name);
        scene.addLight(name, light);
    }
    CaptureLog captured;
    const auto numbered = scene.numberLights();
    EXPECT_EQ(captured.take(), "Too many light sources\n");
    ASSERT_EQ(numbered.size(), 4u);
    for (size_t i = 0; i < numbered.size(); ++i) {
        EXPECT_EQ(numbered[i].first->getName(), std::string(1, char('a' + i)));
        EXPECT_EQ(numbered[i].second, GLenum(GL_LIGHT0 + i));
    }
    // The first light of a name stays.
    Light other;
    // Adding under a taken name changes nothing, so the unnamed light does not show up in the
    // lookup.
    scene.addLight("a", &other);
    EXPECT_EQ(scene.getLight("a")->getName(), "a");
}

TEST(Scene, LightDirectionIsTheTurnedZAxis) {
    Light light;
    // For 30 degrees the z axis is about (0, -0.5, 0.866), which gives a direction of about (0,
    // 0.866, 0.5).
    light.setMatrix(Matrix4::rotationX(Matrix4::radiansDouble(30)));
    const Matrix4& m = light.getMatrix();
    const Vec3 d = light.direction();
    // (m8, m9, m10) turned by -90 degrees about x gives about (m8, m10, -m9).
    EXPECT_NEAR(d.x, m[8], 1e-7f);
    EXPECT_NEAR(d.y, m[10], 1e-6f);
    EXPECT_NEAR(d.z, -m[9], 1e-6f);
    // With single-precision cos 90 = -4.371139e-8 the zero terms are not exact.
    Light plain;
    // The float comparison allows a few units in the last place, so an exact 0 would fail here.
    EXPECT_FLOAT_EQ(plain.direction().z, -4.371139e-8f);
    EXPECT_FLOAT_EQ(plain.direction().y, 1.0f);
}
