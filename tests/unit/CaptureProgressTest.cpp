/*
 * Checks the text of the capture's progress line and how often it is shown on a terminal and in a
 * log.
 */
#include "capture/CaptureProgress.h"

#include <gtest/gtest.h>

#include <sstream>

// Time left is the remaining frames over the average rate: 480 at 30 fps is 16 s, and 9990 at 1
// fps is 166:30, as minutes do not roll into hours. With no time elapsed there is no rate, hence
// the dashes.
TEST(CaptureProgress, LineShowsFramesRateAndTimeLeft) {
    EXPECT_EQ(CaptureProgress::line(120, 600, 4.0), "Frame 120/600  30.0 fps  0:16 left");
    EXPECT_EQ(CaptureProgress::line(0, 600, 0.0), "Frame 0/600  0.0 fps  --:-- left");
    EXPECT_EQ(CaptureProgress::line(10, 10000, 10.0), "Frame 10/10000  1.0 fps  166:30 left");
    EXPECT_EQ(CaptureProgress::line(600, 600, 20.0), "Frame 600/600  30.0 fps  0:00 left");
}

TEST(CaptureProgress, TerminalRedrawsInPlaceFilesGetOccasionalLines) {
    std::ostringstream terminal;
    CaptureProgress live(terminal, 100, true);
    live.update(1, 0.1);  // too soon after the start
    live.update(3, 0.3);
    live.update(4, 0.4);  // too soon after the last
    live.update(6, 0.6);
    live.finish(100, 1.0);
    EXPECT_EQ(terminal.str(), "\rFrame 3/100  10.0 fps  0:10 left    \rFrame 6/100  10.0 fps  0:09 left    "
                              "\rFrame 100/100  100.0 fps  0:00 left    \n");

    std::ostringstream file;
    CaptureProgress logged(file, 100, false);
    logged.update(1, 0.1);
    logged.update(60, 5.2);
    // Only 2.8 s after the last line, so nothing is logged; finish() prints regardless.
    logged.update(70, 8.0);
    logged.finish(100, 8.0);
    EXPECT_EQ(file.str(), "Frame 60/100  11.5 fps  0:03 left\nFrame 100/100  12.5 fps  0:00 left\n");
}
