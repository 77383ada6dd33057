// Timedemo: the frame-time benchmark. The demo renders a range with the
// fixed-step clock as fast as it can, writing nothing; the time of each
// frame is taken from one frame's end (before the swap) to the next, and a
// summary is printed at the end. The range's pre-roll frames come first and
// are not timed.
#pragma once

#include "RenderRange.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class Timedemo {
public:
    explicit Timedemo(const RenderRange& range);

    // Right before the demo runs: the first frame is timed from here.
    void start();
    // Records the frame just drawn. False when the run should stop: every
    // frame is done or Ctrl-C was pressed.
    bool onFrame();
    // Prints the summary; true when the whole range was rendered.
    bool report(std::ostream& out, int width, int height) const;
    // Draws the frame times done so far into an SVG file (FrameTimeChart),
    // dated now; false with a message on standard error when it cannot be written.
    bool writeChart(const std::string& path, int width, int height, const std::string& renderer) const;

private:
    RenderRange range;
    uint32_t preRolled = 0;
    std::vector<double> frameTimes;
    std::chrono::steady_clock::time_point last;
};
