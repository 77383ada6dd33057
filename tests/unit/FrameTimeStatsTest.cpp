/*
 * Feeds lists of frame times in milliseconds to FrameTimeStats::of and compares the figures it
 * returns, then the text that report builds from them. Shuffled, tiny and empty lists cover the
 * order of the input and the edges.
 */
#include "timedemo/FrameTimeStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

TEST(FrameTimeStats, SummarisesFrameTimesInAnyOrder) {
    // 1..100 ms, shuffled: nearest-rank percentiles are the 95th and 99th values.
    std::vector<double> times(100);
    for (int i = 0; i < 100; ++i) times[i] = i + 1.0;
    // The fixed seed repeats the same order in each run, so a failure can be reproduced.
    std::shuffle(times.begin(), times.end(), std::mt19937(7));
    const FrameTimeStats stats = FrameTimeStats::of(times);
    EXPECT_EQ(stats.frames, 100u);
    EXPECT_DOUBLE_EQ(stats.mean, 50.5);
    // With an even count the median averages the middle pair, (50 + 51) / 2, while the percentiles
    // pick a real sample.
    EXPECT_DOUBLE_EQ(stats.median, 50.5);
    EXPECT_DOUBLE_EQ(stats.p95, 95.0);
    EXPECT_DOUBLE_EQ(stats.p99, 99.0);
    EXPECT_DOUBLE_EQ(stats.worst, 100.0);
    EXPECT_NEAR(stats.fps, 1000.0 / 50.5, 1e-9);
}

TEST(FrameTimeStats, SmallAndEmptyRuns) {
    const FrameTimeStats three = FrameTimeStats::of({20.0, 10.0, 30.0});
    EXPECT_DOUBLE_EQ(three.median, 20.0);
    // Nearest rank for three samples: 0.95 x 3 = 2.85 rounds up to the third, the slowest.
    EXPECT_DOUBLE_EQ(three.p95, 30.0);
    EXPECT_DOUBLE_EQ(three.p99, 30.0);
    EXPECT_DOUBLE_EQ(three.fps, 50.0);

    const FrameTimeStats one = FrameTimeStats::of({16.0});
    EXPECT_DOUBLE_EQ(one.median, 16.0);
    EXPECT_DOUBLE_EQ(one.p99, 16.0);

    const FrameTimeStats none = FrameTimeStats::of({});
    EXPECT_EQ(none.frames, 0u);
    EXPECT_EQ(none.fps, 0.0);
    EXPECT_NE(none.report().find("Frames: 0"), std::string::npos);
}

TEST(FrameTimeStats, ReportNamesEveryFigure) {
    const std::string report = FrameTimeStats::of({10.0, 20.0}).report();
    EXPECT_EQ(report,
              "Frames: 2\n"
              "Frame time (ms): mean 15.00, median 15.00, 95th percentile 20.00, 99th percentile 20.00, worst 20.00\n"
              "Frames per second: 66.7\n");
}
