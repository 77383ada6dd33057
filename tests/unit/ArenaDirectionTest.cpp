/*
 * Checks the arena's camera table, the view that rides with a node, the level meter, the hovering
 * screen's offset and the start state of the particle plumes. The tests are independent, and each
 * sets hand-worked or separately computed values against what the engine code returns. The camera
 * tests share two helpers, one turning a shot into words and one carrying a point through a
 * matrix. The plume test replays the random generator, so it depends on the order of the draws.
 */
#include "arena/ArenaCameraTable.h"
#include "arena/ArenaEffect.h"
#include "arena/MeterLevel.h"
#include "particles/ParticleBuffer.h"

#include "core/Random.h"

#include "scene/Camera.h"
#include "scene/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Kind = ArenaCameraTable::Kind;
using Rider = ArenaCameraTable::Rider;

// Folds a shot into one string, so a table row can hold a camera's name or a rider. A rider other
// than the three tested reads as the balloon.
std::string describe(const ArenaCameraTable::Shot& shot) {
    switch (shot.kind) {
    case Kind::None: return "none";
    case Kind::SceneCamera: return ArenaCameraTable::cameraNames[shot.camera];
    case Kind::Attached:
        return std::string("riding ") + (shot.rider == Rider::Tank ? "tank" : shot.rider == Rider::Jet ? "jet"
                                                                            : shot.rider == Rider::Droid ? "droid"
                                                                                                         : "balloon");
    }
    return "?";
}

// Turns the point first, then adds the translation held in elements 12 to 14.
Vec3 transform(const Matrix4& m, const Vec3& p) {
    const Vec3 r = m.rotate(p);
    return {r.x + m[12], r.y + m[13], r.z + m[14]};
}

}  // namespace

TEST(ArenaCameraTable, TheTrackValuesIntegerPartPicksTheSetUp) {
    // The fraction is dropped, so 10.99 still picks entry 10 and 0.99 falls to 0, which is no
    // shot. Entries run from 1 to 18. A huge value and NaN have no int equivalent, so the range
    // has to be settled before any conversion.
    const struct {
        float index;
        const char* shot;
    } cases[] = {
        {1.0f, "Camera"},          {2.5f, "FillerCam01"},   {3.0f, "FillerCam02"},   {4.0f, "CamCrowd"},
        {5.0f, "CamCrowd2"},       {6.0f, "CamAbove"},      {7.0f, "CamTopToDroids"}, {8.0f, "CamFollowPlanes"},
        {9.0f, "CamFlag"},         {10.99f, "CamRLogo"},    {11.0f, "riding tank"},  {12.7f, "riding jet"},
        {13.0f, "riding droid"},   {14.0f, "CamDroid1"},    {15.0f, "CamDroid2"},    {16.0f, "CamDroid3"},
        {17.0f, "riding balloon"}, {18.2f, "GroundToSkyCam"},
        {0.0f, "none"},            {0.99f, "none"},         {19.0f, "none"},         {-3.0f, "none"},
        {1e30f, "none"},           {std::numeric_limits<float>::quiet_NaN(), "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(ArenaCameraTable::select(c.index)), c.shot) << c.index;
}

TEST(ArenaCameraTable, NodeViewRidesWithTheNode) {
    const float degrees90[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, -5, 1};  // Ry(90), at (10, 0, -5)
    const Matrix4 turnedNode(degrees90);
    const float c10 = std::cos(10.0f * std::numbers::pi_v<float> / 180.0f), s10 = std::sin(10.0f * std::numbers::pi_v<float> / 180.0f);
    // The node-local point gets the offset and is then turned, y before x. In the last row (1, 0,
    // 0) goes to (0, 0, -1) about y and then to (0, 1, 0) about x; the other order would end at
    // (0, 0, -1).
    const struct {
        const char* name;
        Matrix4 node;
        Vec3 position, rotation, world, view;
    } cases[] = {
        {"the node's origin sits at the offset, turned by the rotation", turnedNode, {0, -2, -8}, {10, 0, 0},
         {10, 0, -5}, {0, -2 * c10 + 8 * s10, -2 * s10 - 8 * c10}},
        {"the node's x axis (world -z) is the view's x axis", turnedNode, {0, -2, -8}, {10, 0, 0}, {10, 0, -6},
         {1, -2 * c10 + 8 * s10, -2 * s10 - 8 * c10}},
        {"offset first, then the z rotation", Matrix4(), {1, 2, 3}, {0, 0, 90}, {0, 0, 0}, {-2, 1, 3}},
        {"y rotation before x rotation", Matrix4(), {0, 0, 0}, {90, 90, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 seen = transform(Camera::nodeView(c.node, c.position, c.rotation), c.world);
        EXPECT_NEAR(seen.x, c.view.x, 1e-5);
        EXPECT_NEAR(seen.y, c.view.y, 1e-5);
        EXPECT_NEAR(seen.z, c.view.z, 1e-5);
    }
}

TEST(MeterLevel, KeepsThirtySixtyFourthsOfItselfAndDecaysInSilence) {
    float halves[MeterLevel::spectrumSize], silence[MeterLevel::spectrumSize] = {};
    for (float& v : halves) v = 0.5f;
    // Each step adds the spectrum's share to the old level and scales by 30/64: 32 gives 15, then
    // 15 + 32 gives 22.03. The steps build on each other, so their order matters.
    MeterLevel level;
    EXPECT_FLOAT_EQ(level.step(halves), 32.0f / 64.0f * 30.0f);
    EXPECT_FLOAT_EQ(level.step(halves), (15.0f + 32.0f) / 64.0f * 30.0f);
    float expected = level.get();
    for (int frame = 0; frame < 5; ++frame) {
        expected *= 30.0f / 64.0f;
        EXPECT_FLOAT_EQ(level.step(silence), expected) << frame;
    }
}

TEST(ArenaEffect, TheHoveringScreenShowsSixFramesOfAHundredMilliseconds) {
    const struct {
        int32_t time;
        int frame;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {599, 5}, {600, 0}, {1250, 0}, {1750, 5}};
    // At 1750 ms, 17 steps of 100 ms have passed, and 17 modulo 6 is frame 5, so the offset is
    // -0.703125.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ArenaEffect::hoverScreenOffsetV(c.time), -c.frame * 0.140625f) << c.time;
    }
}

// Four generator values per particle, columns then rows: the two angles,
// the drift and the start time.
TEST(ArenaEffect, PlumesStartOnTheSphereTheirSweepCovers) {
    for (const double sweep : {2 * std::numbers::pi, std::numbers::pi}) {
        SCOPED_TRACE(sweep);
        ParticleBuffer plume;
        ASSERT_TRUE(plume.create(4, 3, true));
        // The same seed is set twice: the first run records the 48 values, the second lets
        // fillPlume() draw them again. An extra or reordered draw there would shift the expected
        // values of the particles after it.
        srand(99);
        std::vector<float> draws;
        for (int i = 0; i < 4 * 12; ++i) draws.push_back(static_cast<float>(runtimeRand()) / 32767.0f);
        srand(99);
        ArenaEffect::fillPlume(plume, sweep);
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row) {
                const int i = column * 3 + row;
                const float* r = &draws[4 * i];
                const double h = sweep * r[0], a = sweep * r[1];
                const float* p = plume.positions() + 3 * i;
                EXPECT_NEAR(p[0], std::cos(a) * std::sin(h), 1e-5);
                EXPECT_NEAR(p[1], std::sin(a) * std::sin(h), 1e-5);
                EXPECT_NEAR(p[2], std::cos(h), 1e-5);
                EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0, 1e-5);
                // Only the half sweep, pi, is below 4. Both sines are then non-negative, so no
                // particle starts below the centre.
                if (sweep < 4) {
                    EXPECT_GE(p[1], 0.0f);
                }
                EXPECT_FLOAT_EQ(plume.velocities()[3 * i], r[2] / 15.0f - 0.2f);
                EXPECT_EQ(plume.velocities()[3 * i + 1], 0.0f);
                EXPECT_FLOAT_EQ(plume.startTimes()[i], r[3] * 100.0f);
                EXPECT_EQ(plume.colours()[3 * i + 2], 1.0f);
            }
        }
    }
}
