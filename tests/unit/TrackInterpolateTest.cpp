/*
 * Checks how a track turns its keyframes into a value over time and how its key list changes. Keys
 * sit on rows while sampling asks in milliseconds, so the row rate links the two, and the helper
 * that builds a track sets it before adding keys. Two tables of cases drive the sampling and the
 * range collection; single tests cover long times, replacing, sorting and moving keys. The editing
 * tests read the key list back directly, so they depend on its being ordered by row.
 */
#include "time/TrackInterpolate.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Keys go in one by one in the order given, so a case can also exercise insertion out of order. At
// the default 20 rows per second a row lasts 50 ms, which puts row 20 at 1000 ms.
TrackInterpolate makeTrack(const std::vector<InterpolateKeyframe>& keyframes, int rowRate = 20) {
    TrackInterpolate track("alpha");
    track.setRowRate(rowRate);
    for (const InterpolateKeyframe& k : keyframes) track.addKeyframe(k);
    return track;
}

std::vector<uint32_t> rowsOf(const std::vector<InterpolateKeyframe>& keyframes) {
    std::vector<uint32_t> rows;
    for (const InterpolateKeyframe& k : keyframes) rows.push_back(k.row);
    return rows;
}

// About 0.7071. The sine and cosine of a quarter pi are equal, so this one constant serves half
// way through both eases: 0.7071 for ease out, 1 - 0.7071 = 0.2929 for ease in.
const float cosQuarterPi = static_cast<float>(std::cos(std::numbers::pi / 4));

}  // namespace

struct SampleCase {
    const char* what;
    std::vector<InterpolateKeyframe> keyframes;
    int rowRate;
    uint32_t timeMs;
    float expected;
};

class TrackSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampling, GetValue) {
    const SampleCase& c = GetParam();
    EXPECT_FLOAT_EQ(makeTrack(c.keyframes, c.rowRate).getValue(c.timeMs), c.expected) << c.what;
}

// The key at the start of a segment decides its curve. Sampling works on fractional rows: 25 ms at
// 20 rows per second is row 0.5, and 0.5 / 20 * 10 = 0.25. The downward ease is at row 20 of 10 to
// 30, half way, so it gives 4 + (2 - 4) * 0.7071. Outside the keys the nearest end value holds,
// and an empty track gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackSampling,
    testing::Values(
        SampleCase{"empty track", {}, 20, 500, 0.0f},
        SampleCase{"linear half way", {{0, 0, Linear}, {20, 10, Linear}}, 20, 500, 5.0f},
        SampleCase{"linear at the last key", {{0, 0, Linear}, {20, 10, Linear}}, 20, 1000, 10.0f},
        SampleCase{"after the last key", {{0, 0, Linear}, {20, 10, Linear}}, 20, 5000, 10.0f},
        SampleCase{"moves within a row", {{0, 0, Linear}, {20, 10, Linear}}, 20, 25, 0.25f},
        SampleCase{"hold up to the next key", {{0, 0, Hold}, {20, 10, Linear}}, 20, 999, 0.0f},
        SampleCase{"hold reaches the next key", {{0, 0, Hold}, {20, 10, Linear}}, 20, 1000, 10.0f},
        SampleCase{"ease out", {{0, 0, EaseOut}, {20, 1, Linear}}, 20, 500, cosQuarterPi},
        SampleCase{"ease in", {{0, 0, EaseIn}, {20, 1, Linear}}, 20, 500, 1.0f - cosQuarterPi},
        SampleCase{"quadratic", {{0, 0, Quadratic}, {20, 1, Linear}}, 20, 500, 0.25f},
        SampleCase{"unknown kind is linear", {{0, 0, 7}, {20, 1, Linear}}, 20, 500, 0.5f},
        SampleCase{"ease out downwards", {{10, 4, EaseOut}, {30, 2, Linear}}, 20, 1000, 4.0f - 2.0f * cosQuarterPi},
        SampleCase{"single key before", {{40, 3, Linear}}, 20, 0, 3.0f},
        SampleCase{"single key after", {{40, 3, Linear}}, 20, 90000, 3.0f},
        SampleCase{"before the first of several", {{10, 3, Linear}, {20, 5, Linear}}, 20, 100, 3.0f},
        SampleCase{"fractional rows at 30 rows/s", {{0, 0, Linear}, {30, 30, Linear}}, 30, 510, 15.3f},
        SampleCase{"one row per second", {{0, 0, Linear}, {2, 1, Linear}}, 1, 1500, 0.75f}));

// At 1000 rows per second the row of 5,500,000 ms is past 2^32 / 1000: the
// row and the fraction must agree on the segment (10, not extrapolated 11).
TEST(TrackInterpolate, RowsOfLongDemosDoNotWrap) {
    TrackInterpolate track("x");
    track.setRowRate(1000);
    track.addKeyframe({0, 0.0f, Linear});
    track.addKeyframe({5000000, 10.0f, Linear});
    track.addKeyframe({6000000, 10.0f, Linear});
    // Milliseconds times rate is 5,500,000,000 here, above the 4,294,967,296 that 32 bits can
    // count, so the product needs a wider type.
    EXPECT_FLOAT_EQ(track.getValue(5500000), 10.0f);
    // This product, 2,500,000,000, still fits an unsigned 32-bit integer but not a signed one. Row
    // 2,500,000 is half way through the first segment, hence 5.
    EXPECT_FLOAT_EQ(track.getValue(2500000), 5.0f);
}

TEST(TrackInterpolate, AddKeyframeReplacesTheRow) {
    TrackInterpolate track = makeTrack({{0, 1, Linear}, {10, 2, Linear}});
    // Row 10 is taken, so the list must stay at two keys, with the value and the interpolation
    // both coming from the new one.
    track.addKeyframe({10, 5, Hold});
    ASSERT_EQ(track.getKeyframes().size(), 2u);
    EXPECT_EQ(track.getKeyframes()[1].value, 5.0f);
    EXPECT_EQ(track.getKeyframes()[1].interpolation, Hold);
}

TEST(TrackInterpolate, KeyframesAreSortedOnInsertion) {
    TrackInterpolate track = makeTrack({{30, 3, Linear}, {10, 1, Linear}, {20, 2, Linear}});
    EXPECT_EQ(rowsOf(track.getKeyframes()), (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_EQ(track.getName(), "alpha");
}

// The keys expected for a range of rows, without the entry that the test puts in the list
// beforehand.
struct CollectCase {
    uint32_t from;
    uint32_t to;
    std::vector<uint32_t> rows;
};

class TrackInterpolateCollect : public testing::TestWithParam<CollectCase> {};

TEST_P(TrackInterpolateCollect, CollectsTheRangeWithItsNeighbours) {
    const TrackInterpolate track = makeTrack({{10, 1, Linear}, {20, 2, Linear}, {30, 3, Linear}, {40, 4, Linear}});
    std::vector<InterpolateKeyframe> list{{99, 0, Linear}};  // appended to, not replaced
    track.collectKeyframes(GetParam().from, GetParam().to, list);
    std::vector<uint32_t> expected{99};
    expected.insert(expected.end(), GetParam().rows.begin(), GetParam().rows.end());
    EXPECT_EQ(rowsOf(list), expected);
}

// Both ends of the range count as inside. From 15 to 35 the keys 20 and 30 lie inside, and 10 and
// 40 come along as neighbours. From 20 to 30 a key sits right on the start, so 10 is not needed.
// From 21 to 29 no key is inside and just the following one, 30, is added; past the last key
// nothing is.
INSTANTIATE_TEST_SUITE_P(Cases, TrackInterpolateCollect,
                         testing::Values(CollectCase{15, 35, {10, 20, 30, 40}}, CollectCase{20, 30, {20, 30, 40}},
                                         CollectCase{21, 29, {30}}, CollectCase{45, 50, {}},
                                         CollectCase{0, 10, {10, 20}}, CollectCase{35, 100, {30, 40}}));

TEST(TrackInterpolate, MoveKeyframe) {
    TrackInterpolate track = makeTrack({{10, 1, Linear}, {20, 2, Linear}});
    CaptureLog captured;
    track.moveKeyframe(10, 25);
    track.moveKeyframe(5, 6);    // nothing at row 5
    track.moveKeyframe(20, 20);  // same row
    // Taken after all three calls, so the single line also shows that the two moves without effect
    // log nothing.
    EXPECT_EQ(captured.take(), "Moved row from 10 to 25\n");
    EXPECT_EQ(rowsOf(track.getKeyframes()), (std::vector<uint32_t>{20, 25}));
    EXPECT_EQ(track.getKeyframes()[1].value, 1.0f);

    // The moved key keeps its value 1 and the one it lands on, with value 2, disappears, so no two
    // keys share a row.
    track.moveKeyframe(25, 20);  // replaces the keyframe at row 20
    ASSERT_EQ(track.getKeyframes().size(), 1u);
    EXPECT_EQ(track.getKeyframes()[0].row, 20u);
    EXPECT_EQ(track.getKeyframes()[0].value, 1.0f);
}
