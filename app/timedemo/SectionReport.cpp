/*
 * Groups frame times by the demo time each frame showed, into sections and within them into whole
 * seconds, then reduces the groups to medians and means. sections() and seconds() both start from
 * group(), and report() formats what sections() returns. No result is kept between calls, so each
 * one groups the times anew.
 */
#include "timedemo/SectionReport.h"

#include "timedemo/FrameTimeStats.h"
#include "time/DemoTime.h"
#include "time/FixedStepTimer.h"

#include <cstdio>

// A section length of 0 becomes the default, because group() divides by it.
SectionReport::SectionReport(uint32_t from, uint32_t fps, uint32_t sectionMs)
    : from(from), fps(fps), sectionMs(sectionMs > 0 ? sectionMs : defaultSectionMs) {}

std::vector<SectionReport::Section> SectionReport::group(const std::vector<double>& frameTimes) const {
    std::vector<Section> sections;
    for (size_t n = 0; n < frameTimes.size(); ++n) {
        const uint32_t time = from + FixedStepTimer::frameOffset(n, fps);
        // Integer division rounds down to a multiple of the section length: with 16000, time 37250
        // gives 2 x 16000 = 32000. Sections therefore align to demo time 0, not to the start of
        // the run, and the first may be only partly covered.
        const uint32_t start = time / sectionMs * sectionMs;
        // Demo time does not fall as n grows, so comparing with the last section is enough. A
        // stretch without frames gets no entry.
        if (sections.empty() || sections.back().start != start) sections.push_back(Section{start, {}, {}});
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
SectionReport::SectionSummary SectionReport::summarise(const Section& section) {
    // group() creates a section or a second only when it has a frame to put in, so front() exists
    // and the division below never meets a zero count. On equal means the earlier second stays.
    SectionSummary summary{section.start, FrameTimeStats::of(section.times).median, section.seconds.front().second};
    for (const Second& second : section.seconds) {
        const double mean = second.total / second.frames;
        if (mean > summary.slowestMean) {
            summary.slowestMean = mean;
            summary.slowestSecond = second.second;
        }
    }
    return summary;
}

std::string SectionReport::line(const SectionSummary& summary) const {
    char text[200];
    std::snprintf(text, sizeof(text), "%s-%s  median %.2f ms (%.1f fps)  slowest second %s, mean %.2f ms\n",
                  demo_time::clockText(summary.start).c_str(),
                  demo_time::clockText(summary.start + sectionMs).c_str(), summary.median,
                  summary.median > 0.0 ? 1000.0 / summary.median : 0.0,
                  demo_time::clockText(summary.slowestSecond * 1000).c_str(), summary.slowestMean);
    return text;
}

std::vector<SectionReport::SectionSummary> SectionReport::sections(const std::vector<double>& frameTimes) const {
    std::vector<SectionSummary> summaries;
    for (const Section& section : group(frameTimes)) summaries.push_back(summarise(section));
    return summaries;
}

std::vector<SectionReport::SecondSummary> SectionReport::seconds(const std::vector<double>& frameTimes) const {
    std::vector<SecondSummary> summaries;
    for (const Section& section : group(frameTimes)) {
        for (const Second& second : section.seconds) summaries.push_back({second.second, second.total / second.frames});
    }
    return summaries;
}

std::string SectionReport::report(const std::vector<double>& frameTimes) const {
    std::string text;
    for (const SectionSummary& summary : sections(frameTimes)) text += line(summary);
    return text;
}
