// The arithmetic of the particle effects, without GL: start data, the
// carpet's layout, the bomber's firing schedule and its tracers.
#include "particles/ParticleBuffer.h"
#include "particles/ParticleFormation.h"
#include "particles/ShotTimer.h"
#include "particles/TracerSlots.h"

#include "../support/CaptureLog.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

float r() { return static_cast<float>(runtimeRand()) / 32767.0f; }

TEST(ParticleBuffer, RandomStartDataFollowsTheSeededGeneratorColumnByColumn) {
    ParticleBuffer particles;
    ASSERT_TRUE(particles.create(3, 2, true));
    std::srand(99);
    ASSERT_TRUE(particles.fillRandom());
    std::srand(99);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each vector draws z, then y, then x; colours blue, green, red.
        for (int axis = 2; axis >= 0; --axis) EXPECT_EQ(particles.positions()[i * 3 + axis], r() * 0.01f - 0.005f);
        for (int axis = 2; axis >= 0; --axis) EXPECT_EQ(particles.colours()[i * 3 + axis], r());
        for (int axis = 2; axis >= 0; --axis) EXPECT_EQ(particles.velocities()[i * 3 + axis], (r() - 0.5f) / 5.0f);
        EXPECT_EQ(particles.startTimes()[i], r() * 100.0f);
    }
    EXPECT_EQ(particles.getPointSize(), 100.0f);
}

TEST(ParticleBuffer, RefusesEmptyAndOversizedGridsWithAMessage) {
    struct Case {
        int columns, rows;
        bool attributes;
    };
    const Case cases[] = {{0, 10, true}, {10, 0, false}, {-4, 4, true}, {65536, 65536, false}, {INT32_MAX, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        ParticleBuffer particles;
        CaptureLog out;
        EXPECT_FALSE(particles.create(c.columns, c.rows, c.attributes));
        EXPECT_EQ(particles.count(), 0);
        EXPECT_FALSE(particles.fillRandom());
        EXPECT_NE(out.text().find("do not fit a vertex buffer"), std::string::npos) << out.text();
    }
    ParticleBuffer plain;
    ASSERT_TRUE(plain.create(2, 2, false));
    EXPECT_EQ(plain.colours(), nullptr);
    CaptureLog out;
    EXPECT_FALSE(plain.fillRandom());
    EXPECT_EQ(out.text(), "ParticleBuffer: random start data needs particles with attributes\n");
}

TEST(ParticleFormation, TheCarpetCoversTheFloorShrunkByOneAndAHalf) {
    ParticleBuffer carpet;
    ASSERT_TRUE(carpet.create(128, 128, false));
    ParticleFormation::layCarpet(carpet, {-64, 0, -32}, {64, 1, 96});
    struct Case {
        int column, row;
        float x, z;
    };
    // Steps of 1 in x and z from (-64, -32), then divided by 1.5.
    const Case cases[] = {{0, 0, -64.0f / 1.5f, -32.0f / 1.5f}, {127, 0, 63.0f / 1.5f, -32.0f / 1.5f},
                          {5, 127, -59.0f / 1.5f, 95.0f / 1.5f}};
    for (const Case& c : cases) {
        const int k = c.column * 128 + c.row;
        EXPECT_FLOAT_EQ(carpet.positions()[k * 3], c.x);
        EXPECT_FLOAT_EQ(carpet.positions()[k * 3 + 1], 0.15f);
        EXPECT_FLOAT_EQ(carpet.positions()[k * 3 + 2], c.z);
        EXPECT_FLOAT_EQ(carpet.texCoords()[k * 2], c.column / 128.0f);
        EXPECT_FLOAT_EQ(carpet.texCoords()[k * 2 + 1], c.row / 128.0f);
    }
}

TEST(ShotTimer, FiresWhenTheCounterFirstPassesHalfASecondWhileBoomIsUp) {
    ShotTimer timer;
    std::vector<int> shots;
    for (int frame = 1; frame <= 120; ++frame) {
        if (timer.update(1.0f, 20)) shots.push_back(frame * 20);
    }
    EXPECT_EQ(shots, (std::vector<int>{520, 1040, 1560, 2080}));

    // Low boom lets the counter run on; the first frame above 0.5 fires at once.
    ShotTimer paused;
    for (int frame = 0; frame < 40; ++frame) EXPECT_FALSE(paused.update(0.5f, 20));
    EXPECT_TRUE(paused.update(0.51f, 20));
    EXPECT_EQ(paused.sinceShot(), 0u);
}

TEST(TracerSlots, ATracerStartsFiveUnitsOutAlongTheBarrelsCurrentYAxis) {
    // A barrel turned 90 degrees about z (its y axis points along -x), scaled by 2, at (10, 2, -3).
    Matrix4 barrel = Matrix4::rotationZ(Matrix4::radiansDouble(90.0));
    for (int i : {0, 1, 2, 4, 5, 6}) barrel[i] *= 2.0f;
    barrel.setTranslation({10, 2, -3});
    TracerSlots slots;
    slots.fire(barrel);
    EXPECT_NEAR(slots.direction(0).x, -1.0f, 1e-6f);
    EXPECT_NEAR(slots.direction(0).y, 0.0f, 1e-6f);
    EXPECT_NEAR(slots.origin(0).x, 5.0f, 1e-5f);
    EXPECT_NEAR(slots.origin(0).y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(slots.origin(0).z, -3.0f);
    EXPECT_EQ(slots.age(0), 1.0f);

    // 250 ms later the dash runs from 25 to 35 units past the origin.
    const std::vector<TracerSlots::Segment> dashes = slots.advance(250);
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_NEAR(dashes[0].from.x, 5.0f - 25.0f, 1e-4f);
    EXPECT_NEAR(dashes[0].to.x, 5.0f - 35.0f, 1e-4f);
}

TEST(TracerSlots, EightSlotsRingRoundAndADashShowsOnceAtAgeZero) {
    TracerSlots slots;
    Matrix4 barrel;
    for (int shot = 0; shot < 8; ++shot) slots.fire(barrel);
    EXPECT_EQ(slots.nextSlot(), 0);
    barrel.setTranslation({0, 0, 7});
    slots.fire(barrel);  // the ninth shot takes slot 0 again
    EXPECT_FLOAT_EQ(slots.origin(0).z, 7.0f);
    EXPECT_EQ(slots.nextSlot(), 1);

    // A tracer lives one second; the frame its age reaches or passes 0 still
    // draws it (at age 0), the next frame no more.
    const std::pair<int32_t, int> lives[] = {{250, 4}, {300, 4}, {125, 8}, {1000, 1}};
    for (const auto& [delta, frames] : lives) {
        SCOPED_TRACE(delta);
        TracerSlots single;
        single.fire(Matrix4());
        for (int frame = 0; frame < frames; ++frame) EXPECT_EQ(single.advance(delta).size(), 1u);
        EXPECT_EQ(single.age(0), 0.0f);
        EXPECT_TRUE(single.advance(delta).empty());
    }
}

TEST(TracerSlots, TheLastDashAtAgeZeroRunsFromOneHundredToOneHundredAndTen) {
    TracerSlots slots;
    slots.fire(Matrix4());  // y axis up, at the origin: starts at (0, 5, 0)
    const std::vector<TracerSlots::Segment> dashes = slots.advance(1500);
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_FLOAT_EQ(dashes[0].from.y, 105.0f);
    EXPECT_FLOAT_EQ(dashes[0].to.y, 115.0f);
    EXPECT_TRUE(slots.advance(20).empty());
}

}  // namespace
