/*
 * Reduces a run's frame times to summary figures and formats them as text. The times arrive by
 * value, so sorting them leaves the caller's frame order alone. The median, the percentiles and
 * the worst time are read by position, so the sort has to come before them.
 */
#include "timedemo/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

double percentile(const std::vector<double>& sorted, double p) {
    // With 150 times and p = 95 the rank is ceil(142.5) = 143, which is index 142. The clamp needs
    // at least one time, which of() ensures by returning early on an empty list.
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameTimeStats FrameTimeStats::of(std::vector<double> milliseconds) {
    FrameTimeStats stats;
    if (milliseconds.empty()) return stats;
    std::sort(milliseconds.begin(), milliseconds.end());
    const size_t n = milliseconds.size();
    const double total = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0);
    stats.frames = n;
    stats.mean = total / static_cast<double>(n);
    stats.median = n % 2 == 1 ? milliseconds[n / 2] : (milliseconds[n / 2 - 1] + milliseconds[n / 2]) / 2.0;
    stats.p95 = percentile(milliseconds, 95.0);
    stats.p99 = percentile(milliseconds, 99.0);
    stats.worst = milliseconds.back();
    stats.fps = total > 0.0 ? 1000.0 * static_cast<double>(n) / total : 0.0;
    return stats;
}

std::string FrameTimeStats::report() const {
    char text[256];
    std::snprintf(text, sizeof(text),
                  "Frames: %zu\n"
                  "Frame time (ms): mean %.2f, median %.2f, 95th percentile %.2f, 99th percentile %.2f, worst %.2f\n"
                  "Frames per second: %.1f\n",
                  frames, mean, median, p95, p99, worst, fps);
    return text;
}
