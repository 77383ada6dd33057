/*
 * Gives each frame time its place in demo time from its index alone, collects the times by section
 * and by second in one pass, and prints a line per section. Frame times must come in the order
 * rendered, without the pre-roll.
 */
#include "SectionReport.h"

#include "FrameTimeStats.h"
#include "RenderRange.h"
#include "time/FixedStepTimer.h"

#include <cstdio>

// A section length of 0 falls back to the default, since group divides by it.
SectionReport::SectionReport(uint32_t from, uint32_t fps, uint32_t sectionMs)
    : from(from), fps(fps), sectionMs(sectionMs > 0 ? sectionMs : defaultSectionMs) {}

std::vector<SectionReport::Section> SectionReport::group(const std::vector<double>& frameTimes) const {
    std::vector<Section> sections;
    for (size_t n = 0; n < frameTimes.size(); ++n) {
        const uint32_t time = from + FixedStepTimer::frameOffset(n, fps);
        // Sections start at multiples of sectionMs, not at the range's start: a frame at 20000 ms
        // falls in the 16000 ms section.
        const uint32_t start = time / sectionMs * sectionMs;
        // Time never runs backwards here, so comparing with the last section is enough. One is
        // made only for a frame at hand, so no section or second is ever empty.
        if (sections.empty() || sections.back().start != start) sections.push_back(Section{start});
        Section& section = sections.back();
        section.times.push_back(frameTimes[n]);
        const uint32_t second = time / 1000;
        if (section.seconds.empty() || section.seconds.back().second != second) section.seconds.push_back({second});
        section.seconds.back().total += frameTimes[n];
        ++section.seconds.back().frames;
    }
    return sections;
}

// The slowest second is the one whose frames took longest on average.
std::string SectionReport::line(const Section& section, uint32_t sectionMs) {
    uint32_t slowest = section.seconds.front().second;
    double slowestMean = 0.0;
    for (const Second& second : section.seconds) {
        // The mean, not the total, because a second cut short by the range's ends has fewer
        // frames.
        const double mean = second.total / second.frames;
        if (mean > slowestMean) {
            slowestMean = mean;
            slowest = second.second;
        }
    }
    const double median = FrameTimeStats::of(section.times).median;
    char text[200];
    // A median of 20 ms prints as 50.0 fps; a median of 0 prints 0.0 instead of dividing by it.
    std::snprintf(text, sizeof(text), "%s-%s  median %.2f ms (%.1f fps)  slowest second %s, mean %.2f ms\n",
                  RenderRange::formatTime(section.start).c_str(),
                  RenderRange::formatTime(section.start + sectionMs).c_str(), median,
                  median > 0.0 ? 1000.0 / median : 0.0,
                  RenderRange::formatTime(slowest * 1000).c_str(), slowestMean);
    return text;
}

std::string SectionReport::report(const std::vector<double>& frameTimes) const {
    std::string text;
    for (const Section& section : group(frameTimes)) text += line(section, sectionMs);
    return text;
}
