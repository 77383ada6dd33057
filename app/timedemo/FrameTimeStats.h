// FrameTimeStats: the summary of a run's frame times that the timedemo
// prints: mean, median, 95th and 99th percentile, worst, frames per second.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FrameTimeStats {
    // Percentiles are nearest-rank: the smallest time that at least p percent
    // of the frames do not exceed. The median of an even count is the mean of
    // the middle two. No frames give all zeros.
    static FrameTimeStats of(std::vector<double> milliseconds);

    // Lines of the timedemo report.
    std::string report() const;

    size_t frames = 0;
    double mean = 0.0;
    double median = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double worst = 0.0;
    // Frames divided by their summed time.
    double fps = 0.0;
};
