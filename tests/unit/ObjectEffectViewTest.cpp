// ObjectEffect's choices that need no GL: the light the tracks give and the
// turning camera's distance.
#include "object/ObjectEffect.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ObjectEffectLight, AllZeroTracksGiveTheDefaultLight) {
    const Vec3 direction = ObjectEffect::lightDirection({0, 0, 0});
    EXPECT_LT(direction.x, 0.0f);  // from the left
    EXPECT_GT(direction.y, 0.0f);  // from above
    EXPECT_GT(direction.z, 0.0f);  // from the viewer's side
    EXPECT_EQ(ObjectEffect::lightColour({0, 0, 0}), (Vec3{1, 1, 1}));
}

TEST(ObjectEffectLight, AnyNonZeroTrackIsTakenAsItStands) {
    for (const Vec3& v : {Vec3{0, 0, -1}, Vec3{0.5f, 0, 0}, Vec3{0, 1e-6f, 0}, Vec3{-1, -1, -1}}) {
        EXPECT_EQ(ObjectEffect::lightDirection(v), v);
        EXPECT_EQ(ObjectEffect::lightColour(v), v);
    }
}

// A sphere of the radius fills the field of view where its tangent lines
// meet the eye at half the angle; the view stands a quarter further back. A
// small sphere stays beyond the near plane.
TEST(ObjectEffectView, DistanceFitsTheObjectOrTakesTheGivenOne) {
    struct Case {
        float given, radius, fieldOfView, nearPlane, expected;
    } cases[] = {
        {10, 3, 50, 1, 10},
        {0, 3, 60, 1, 7.5f},
        {-5, 3, 60, 1, 7.5f},
        {0, 1, 90, 0.1f, 1.25f * std::sqrt(2.0f)},
        {0, 1, 90, 1, 2},
        {0, 0.1f, 50, 1, 1.1f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ObjectEffect::viewDistance(c.given, c.radius, c.fieldOfView, c.nearPlane), c.expected, 1e-4f)
            << c.given << " " << c.radius << " " << c.fieldOfView;
    }
}
