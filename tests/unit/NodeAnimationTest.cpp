#include "scene/NodeAnimation.h"

#include <gtest/gtest.h>

namespace {

NodeAnimation twoKeys(int mode) {
    NodeAnimation animation;
    animation.setMode(mode);
    animation.setPositionKey(0, {0, 0, 0});
    animation.setPositionKey(1000, {10, 0, 0});
    return animation;
}

}  // namespace

TEST(NodeAnimation, FileTimesKeepOnlyTheirWholePart) {
    EXPECT_EQ(NodeAnimation::keyOfFileTime(2.7f), 2000u);
    EXPECT_EQ(NodeAnimation::keyOfFileTime(0.2f), 0u);
    EXPECT_EQ(NodeAnimation::keyOfFileTime(0.8f), 0u);
    EXPECT_EQ(NodeAnimation::keyOfSampleTime(2.7f), 2700u);
    EXPECT_EQ(NodeAnimation::keyOfSampleTime(0.0004f), 0u);
    // Times before zero come before every key instead of wrapping around.
    EXPECT_EQ(NodeAnimation::keyOfSampleTime(-5.0f), 0u);
}

TEST(NodeAnimation, LinearSampling) {
    const NodeAnimation animation = twoKeys(NodeAnimation::Linear);
    EXPECT_EQ(animation.positionAt(0.5f), (Vec3{5, 0, 0}));
    EXPECT_EQ(animation.positionAt(0.25f), (Vec3{2.5f, 0, 0}));
    EXPECT_EQ(animation.positionAt(2), (Vec3{10, 0, 0}));
    EXPECT_EQ(animation.positionAt(0.0004f), (Vec3{0, 0, 0}));
    EXPECT_EQ(animation.rotationAt(0.5f), (Vec3{0, 0, 0}));
}

TEST(NodeAnimation, CatmullRomSampling) {
    NodeAnimation animation = twoKeys(NodeAnimation::CatmullRom);
    EXPECT_EQ(animation.getMode(), NodeAnimation().getMode());
    EXPECT_FLOAT_EQ(animation.positionAt(0.5f).x, 5);
    // With neighbours on both sides: keys 0, 10, 20, 40 at 0..3 s; between
    // the middle keys at f = 0.5: 0.5 * (-0.125*0 + 1.125*10 + 1.125*20 - 0.125*40) = 14.375.
    animation.setPositionKey(2000, {20, 0, 0});
    animation.setPositionKey(3000, {40, 0, 0});
    EXPECT_FLOAT_EQ(animation.positionAt(1.5f).x, 14.375f);
    // At a key the spline passes through it.
    EXPECT_FLOAT_EQ(animation.positionAt(2).x, 20);
    animation.setMode(7);
    EXPECT_EQ(animation.positionAt(1.5f), (Vec3{0, 0, 0}));
}

TEST(NodeAnimation, SingleAndMissingKeys) {
    NodeAnimation animation;
    EXPECT_FALSE(animation.hasPositionKeys());
    EXPECT_EQ(animation.positionAt(3), (Vec3{0, 0, 0}));
    animation.setRotationKey(5000, {1, 2, 3});
    for (float t : {0.0f, 5.0f, 100.0f}) EXPECT_EQ(animation.rotationAt(t), (Vec3{1, 2, 3})) << t;
    // A later key with the same value replaces the earlier one.
    animation.setRotationKey(5000, {4, 5, 6});
    EXPECT_EQ(animation.rotationAt(5), (Vec3{4, 5, 6}));
}
