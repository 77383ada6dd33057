#include "timedemo/SectionReport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SectionReport, GroupsFramesBySectionAndFindsTheSlowestSecond) {
    // 10 fps from 0:15:000: one second in the first section (0:00-0:16), two in the next.
    std::vector<double> times(30, 10.0);
    for (int n = 20; n < 30; ++n) times[n] = 40.0;  // 0:17 is slow
    times[25] = 100.0;
    const std::string report = SectionReport(15000, 10).report(times);
    EXPECT_EQ(report,
              "0:00:000-0:16:000  median 10.00 ms (100.0 fps)  slowest second 0:15:000, mean 10.00 ms\n"
              "0:16:000-0:32:000  median 25.00 ms (40.0 fps)  slowest second 0:17:000, mean 46.00 ms\n");
}

TEST(SectionReport, SectionsAreAlignedToDemoTimeNotToTheRangeStart) {
    // 1 fps from 0:31:000: frames at 31 s and 32 s fall into two sections.
    const std::string report = SectionReport(31000, 1).report({20.0, 30.0});
    EXPECT_EQ(report,
              "0:16:000-0:32:000  median 20.00 ms (50.0 fps)  slowest second 0:31:000, mean 20.00 ms\n"
              "0:32:000-0:48:000  median 30.00 ms (33.3 fps)  slowest second 0:32:000, mean 30.00 ms\n");
}

TEST(SectionReport, NoFramesNoLines) { EXPECT_EQ(SectionReport(0, 60).report({}), ""); }
