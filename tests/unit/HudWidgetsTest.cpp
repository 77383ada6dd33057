/*
 * Tests the geometry and the stepping of the HUD widgets by plain numbers, without drawing
 * anything. Rulers, meters and the scope build their points in the constructor, relative to their
 * own origin, and move only when advance is called, so each test can follow them step by step.
 * HUDEffect contributes two static functions: one turns a band of spectrum values into a meter
 * level, the other returns the projection matrix.
 */
#include "hud/BarMeter.h"
#include "hud/GridScope.h"
#include "hud/HUDEffect.h"
#include "hud/RingMeter.h"
#include "hud/Ruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The constructors need a colour; no check depends on it.
const std::array<float, 4> red = {1.0f, 0.0f, 0.0f, 0.75f};

// The display's own rulers: 150 ticks over 3 units, every tenth one major.
TEST(Ruler, BuildsTheBaseLineAndTicksWithEveryTenthOneMajor) {
    const Ruler ruler(-0.9f, 1.0f, 0.05f, 3.0f, 150, 10, false, red);
    const std::vector<HudPoint>& lines = ruler.getLines();
    // Two points for the base line and two for each tick: 2 + 2 x (150 + 10) = 322.
    ASSERT_EQ(lines.size(), 2u + 2u * 160u);  // 10 ticks beyond the end, for the scroll
    EXPECT_FLOAT_EQ(lines[1].y, -3.0f);
    int majors = 0;
    for (int i = 0; i < 160; ++i) {
        const HudPoint& from = lines[2 + 2 * i];
        const HudPoint& to = lines[3 + 2 * i];
        // Ticks run downwards 3 / 150 = 0.02 apart, so tick 9, the first major one, lies at -0.18.
        EXPECT_NEAR(from.y, -0.02f * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(to.y, from.y);
        EXPECT_EQ(from.x, 0.0f);
        const bool major = (i + 1) % 10 == 0;  // the 10th, 20th, ... counted from the one at 0
        EXPECT_FLOAT_EQ(to.x, major ? -0.05f : -0.025f) << "tick " << i;
        majors += major;
    }
    EXPECT_EQ(majors, 16);
}

TEST(Ruler, ScrollsAndJumpsBackAfterOneMajorInterval) {
    Ruler ruler(0.0f, 0.0f, 0.05f, 3.0f, 150, 10, true, red);
    const float steps[] = {-0.15f, -0.04f, -0.02f, 0.05f, -0.3f};
    // The third step reaches -0.21, past the interval of 10 x 0.02, and the scroll restarts at
    // exactly 0 without keeping the extra 0.01. The last step goes from 0.05 to -0.25 and restarts
    // too.
    const float scrolls[] = {-0.15f, -0.19f, 0.0f, 0.05f, 0.0f};  // 0.2 is one major interval
    for (int i = 0; i < 5; ++i) {
        ruler.advance(steps[i]);
        EXPECT_NEAR(ruler.getScroll(), scrolls[i], 1e-6f) << "step " << i;
    }
}

TEST(SegmentMeters, BuildBarSegmentsSideBySideAndRingWedgesClockwiseFromTheTop) {
    const BarMeter bar(-0.88f, -0.34f, 1.59f, 0.05f, 64, red);
    ASSERT_EQ(bar.getSegments().size(), 64u);
    const float width = 1.59f / 64.0f;
    // The first two segments and the last show that neighbours share an edge and that the bar ends
    // at its full width.
    for (int i : {0, 1, 63}) {
        const SegmentMeter::Quad& q = bar.getSegments()[i];
        EXPECT_NEAR(q[0].x, width * static_cast<float>(i), 1e-6f);
        EXPECT_NEAR(q[2].x, width * static_cast<float>(i + 1), 1e-6f);
        EXPECT_EQ(q[0].y, 0.0f);
        EXPECT_FLOAT_EQ(q[1].y, -0.05f);
    }

    const RingMeter ring(0.85f, -0.31f, 0.12f, 48, 0.05f, red);
    ASSERT_EQ(ring.getSegments().size(), 48u);
    struct Corner {
        int wedge, corner;
        float x, y;
    };
    // One wedge spans 360 / 48 = 7.5 degrees, here in radians. Sine gives x and cosine gives y
    // because the angle is measured from the top.
    const float s = 7.5f * std::numbers::pi_v<float> / 180.0f;
    const Corner corners[] = {
        {0, 0, 0.0f, 0.12f},                                     // outer edge starts at twelve o'clock
        {0, 1, std::sin(s) * 0.12f, std::cos(s) * 0.12f},        // and runs clockwise
        {0, 2, std::sin(s) * 0.07f, std::cos(s) * 0.07f},        // inner radius 0.12 - 0.05
        {0, 3, 0.0f, 0.07f},
        {12, 0, 0.12f, 0.0f},                                    // a quarter round: three o'clock
        {47, 1, 0.0f, 0.12f},                                    // the last wedge closes the ring
    };
    for (const Corner& c : corners) {
        const HudPoint& p = ring.getSegments()[c.wedge][c.corner];
        EXPECT_NEAR(p.x, c.x, 1e-5f) << "wedge " << c.wedge << " corner " << c.corner;
        EXPECT_NEAR(p.y, c.y, 1e-5f) << "wedge " << c.wedge << " corner " << c.corner;
    }
}

TEST(SegmentMeters, JumpUpToALevelAndFallOneSegmentPerDraw) {
    BarMeter meter(0.0f, 0.0f, 1.0f, 0.1f, 64, red);
    const int levels[] = {31, 0, 0, 12, 40, 0, 3, 3};
    // Each value is the larger of the level and the previous value minus one: level 12 comes while
    // 29 are lit, so 28 follows, whereas 40 is above 28 and is taken at once.
    const int lit[] = {31, 30, 29, 28, 40, 39, 38, 37};  // a lower level does not hold the fall
    for (int i = 0; i < 8; ++i) {
        meter.advance(levels[i]);
        EXPECT_EQ(meter.getLit(), lit[i]) << "draw " << i;
    }
    for (int i = 0; i < 50; ++i) meter.advance(0);
    EXPECT_EQ(meter.getLit(), 0);  // and never below
}

TEST(GridScope, StartsItsScanLinesAndBouncesThemAtTheEdges) {
    GridScope scope(0.73f, 0.19f, 0.24f, 0.24f, 10, red);
    EXPECT_FLOAT_EQ(scope.getScanX(), 0.048f);  // two divisions in, moving up
    EXPECT_FLOAT_EQ(scope.getScanY(), 0.192f);  // eight divisions in, moving down
    EXPECT_FALSE(scope.isScanXDown());
    EXPECT_TRUE(scope.isScanYDown());
    scope.advance(0.1f, 0.1f);
    EXPECT_NEAR(scope.getScanX(), 0.148f, 1e-6f);
    EXPECT_NEAR(scope.getScanY(), 0.092f, 1e-6f);
    scope.advance(0.1f, 0.1f);  // x passes the width and turns; y passes 0 and turns
    // The overshoot is not clamped: 0.148 + 0.1 stays at 0.248, beyond the width of 0.24, and only
    // the direction changes. The next step then leads back to 0.148.
    EXPECT_NEAR(scope.getScanX(), 0.248f, 1e-6f);
    EXPECT_TRUE(scope.isScanXDown());
    EXPECT_NEAR(scope.getScanY(), -0.008f, 1e-6f);
    EXPECT_FALSE(scope.isScanYDown());
    scope.advance(0.1f, 0.1f);
    EXPECT_NEAR(scope.getScanX(), 0.148f, 1e-6f);
    EXPECT_NEAR(scope.getScanY(), 0.092f, 1e-6f);
}

TEST(HUDEffect, SumsThirtyOneBinsOfABandIntoACappedLevel) {
    struct Case {
        float value;  // in every bin
        float scale;
        int top;
        int level;
    };
    // The sum is scaled, cut to a whole number and held between 0 and top: 31 x 0.001 x 312.5 =
    // 9.69 gives 9. Infinity and NaN have rows because converting them straight to int is
    // undefined in C++.
    const Case cases[] = {
        {0.0f, 16.0f, 23, 0},        {0.001f, 16.0f, 23, 0},   {0.01f, 16.0f, 23, 4},  // 31 x 0.01 x 16 = 4.96
        {1.0f, 16.0f, 23, 23},       {0.001f, 312.5f, 31, 9},  {1.0f, 312.5f, 31, 31},
        {-1.0f, 312.5f, 31, 0},      {INFINITY, 16.0f, 23, 23}, {NAN, 16.0f, 23, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A single bin read from outside 32 to 62 would add 1000 to the sum and push a low level
        // to its cap.
        std::vector<float> spectrum(64, 1000.0f);  // bins outside the band must not count
        for (int i = 32; i < 63; ++i) spectrum[i] = c.value;
        EXPECT_EQ(HUDEffect::bandLevel(spectrum.data(), 32, 31, c.scale, c.top), c.level);
    }
}

// The fixed projection is gluPerspective(65, 1.6, 1, 801), column-major.
TEST(HUDEffect, ProjectsWithSixtyFiveDegreesAtAspectOnePointSix) {
    const double f = 1.0 / std::tan(65.0 / 2.0 * std::numbers::pi / 180.0);
    // With these planes element 10 is 802 / -800 = -1.0025 and element 14 is 1602 / -800 =
    // -2.0025.
    const double near = 1.0, far = 801.0;
    const double expected[16] = {f / 1.6, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), -1,
                                 0, 0, 2 * far * near / (near - far), 0};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(HUDEffect::projection()[i], expected[i], 1e-5) << "element " << i;
}

}  // namespace
