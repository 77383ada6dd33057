// The importer's angle triples: the scene graph's own rotation formulas,
// applied to the angles KeyAngles finds, give back the rotation they came
// from, over thousands of random rotations and at the gimbal poles.
#include "CameraPathConverter.h"
#include "KeyAngles.h"

#include "scene/Matrix4.h"

#include <gtest/gtest.h>

#include <assimp/types.h>

#include <cmath>
#include <random>

namespace {

// How SceneNode turns a node by an animation's rotation r.
Matrix4 nodeTurn(const Vec3& r) {
    return Matrix4::rotationZ(Matrix4::radiansSingle(-r.y)) * Matrix4::rotationY(Matrix4::radiansSingle(r.z)) *
           Matrix4::rotationX(Matrix4::radiansSingle(r.x));
}

// How Camera::viewFromAnimation turns the view for rotation r.
Matrix4 cameraView(const Vec3& r) {
    return Matrix4::rotationX(Matrix4::radiansSingle(90 - r.x)) * Matrix4::rotationY(Matrix4::radiansSingle(-r.z)) *
           Matrix4::rotationZ(Matrix4::radiansSingle(-r.y));
}

Matrix4 fromAssimp(const aiMatrix3x3& m) {
    const float values[16] = {m.a1, m.b1, m.c1, 0, m.a2, m.b2, m.c2, 0, m.a3, m.b3, m.c3, 0, 0, 0, 0, 1};
    return Matrix4(values);
}

void expectSame(const Matrix4& a, const Matrix4& b, const std::string& what) {
    for (int i = 0; i < 16; ++i) ASSERT_NEAR(a[i], b[i], 2e-5f) << what << " element " << i;
}

aiMatrix3x3 randomRotation(std::mt19937& random) {
    std::normal_distribution<float> normal;
    aiQuaternion q(normal(random), normal(random), normal(random), normal(random));
    return q.Normalize().GetMatrix();
}

aiMatrix3x3 turn(float degrees, const aiVector3D& axis) {
    aiMatrix3x3 m;
    return aiMatrix3x3::Rotation(degrees * float(M_PI) / 180, axis, m);
}

TEST(KeyAngles, NodeAnglesRebuildTheRotation) {
    std::mt19937 random(31);
    for (int i = 0; i < 5000; ++i) {
        const aiMatrix3x3 rotation = randomRotation(random);
        expectSame(nodeTurn(KeyAngles::node(rotation)), fromAssimp(rotation), "case " + std::to_string(i));
    }
}

TEST(KeyAngles, CameraAnglesViewAlongTheCamera) {
    std::mt19937 random(32);
    for (int i = 0; i < 5000; ++i) {
        const aiMatrix3x3 cameraToWorld = randomRotation(random);
        // The view undoes the camera's own turn.
        expectSame(cameraView(KeyAngles::camera(cameraToWorld)) * fromAssimp(cameraToWorld), Matrix4(),
                   "case " + std::to_string(i));
    }
}

TEST(KeyAngles, NearestAnglesKeepTheRotationAndStayClose) {
    std::mt19937 random(33);
    std::uniform_real_distribution<float> angle(-720, 720);
    for (int i = 0; i < 5000; ++i) {
        const aiMatrix3x3 rotation = randomRotation(random);
        const Vec3 previous{angle(random), angle(random), angle(random)};
        const Vec3 node = KeyAngles::nearestNode(KeyAngles::node(rotation), previous);
        expectSame(nodeTurn(node), fromAssimp(rotation), "node case " + std::to_string(i));
        const Vec3 camera = KeyAngles::nearestCamera(KeyAngles::camera(rotation), previous);
        expectSame(cameraView(camera) * fromAssimp(rotation), Matrix4(), "camera case " + std::to_string(i));
        for (float d : {node.x - previous.x, node.y - previous.y, node.z - previous.z}) {
            ASSERT_LE(std::abs(d), 180.001f) << "case " << i;
        }
    }
}

TEST(KeyAngles, NamedRotations) {
    const Vec3 none = KeyAngles::node(aiMatrix3x3());
    EXPECT_EQ(none, (Vec3{0, 0, 0}));
    // The scene graph's y angle turns about -z and its z angle about y.
    const Vec3 aboutY = KeyAngles::node(turn(90, {0, 1, 0}));
    EXPECT_NEAR(aboutY.z, 90, 1e-4f);
    const Vec3 aboutZ = KeyAngles::node(turn(-90, {0, 0, 1}));
    EXPECT_NEAR(aboutZ.y, 90, 1e-4f);
    // The poles, where only the sum of two angles is defined.
    for (float pole : {90.0f, -90.0f}) {
        const aiMatrix3x3 rotation = turn(30, {1, 0, 0}) * turn(pole, {0, 1, 0}) * turn(20, {0, 0, 1});
        expectSame(nodeTurn(KeyAngles::node(rotation)), fromAssimp(rotation), "pole " + std::to_string(pole));
        expectSame(cameraView(KeyAngles::camera(rotation)) * fromAssimp(rotation), Matrix4(), "camera pole");
    }
    EXPECT_EQ(KeyAngles::unwrap(350, 0), -10);
    EXPECT_EQ(KeyAngles::unwrap(-170, 180), 190);
}

TEST(KeyAngles, CameraPathAnglesFollowTheViewCamera) {
    float pitch = 0;
    float heading = 0;
    CameraPathConverter::anglesOf({0, 0, -1}, pitch, heading);
    EXPECT_EQ(pitch, 0);
    EXPECT_EQ(heading, 0);
    CameraPathConverter::anglesOf({1, 0, 0}, pitch, heading);
    EXPECT_NEAR(heading, 90, 1e-5f);
    CameraPathConverter::anglesOf({0, -2, 0}, pitch, heading);
    EXPECT_NEAR(pitch, 90, 1e-5f);
    // The view camera looks along (sin h cos p, -sin p, -cos h cos p).
    std::mt19937 random(34);
    std::normal_distribution<float> normal;
    for (int i = 0; i < 2000; ++i) {
        const aiVector3D d = aiVector3D(normal(random), normal(random), normal(random)).Normalize();
        CameraPathConverter::anglesOf(d, pitch, heading);
        const float p = pitch * float(M_PI) / 180;
        const float h = heading * float(M_PI) / 180;
        ASSERT_NEAR(std::sin(h) * std::cos(p), d.x, 1e-5f);
        ASSERT_NEAR(-std::sin(p), d.y, 1e-5f);
        ASSERT_NEAR(-std::cos(h) * std::cos(p), d.z, 1e-5f);
    }
}

}  // namespace
