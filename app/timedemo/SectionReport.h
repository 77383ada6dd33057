// SectionReport: the timedemo's frame times grouped by demo time, so that a
// slow scene stands out. For every section of the show (16 s: eight bars of
// the production at 120 BPM) it gives the median frame time and the slowest
// whole second, with its demo time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SectionReport {
public:
    static constexpr uint32_t defaultSectionMs = 16000;

    // Frame n of the run showed demo time from + round(n x 1000 / fps).
    SectionReport(uint32_t from, uint32_t fps, uint32_t sectionMs = defaultSectionMs);

    struct SectionSummary {
        uint32_t start = 0;
        double median = 0.0;
        uint32_t slowestSecond = 0;
        double slowestMean = 0.0;
    };
    // A whole second of demo time and the mean time of its frames.
    struct SecondSummary {
        uint32_t second = 0;
        double mean = 0.0;
    };

    // The sections and the seconds that have frames, in time order.
    std::vector<SectionSummary> sections(const std::vector<double>& frameTimes) const;
    std::vector<SecondSummary> seconds(const std::vector<double>& frameTimes) const;
    uint32_t getSectionMs() const { return sectionMs; }

    // One line per section that has frames, in time order:
    // "0:16:000-0:32:000  median 21.40 ms (46.7 fps)  slowest second 0:27:000, mean 35.10 ms"
    std::string report(const std::vector<double>& frameTimes) const;

private:
    struct Second {
        uint32_t second = 0;
        double total = 0.0;
        int frames = 0;
    };
    struct Section {
        uint32_t start = 0;
        std::vector<double> times;
        std::vector<Second> seconds;
    };

    std::vector<Section> group(const std::vector<double>& frameTimes) const;
    static SectionSummary summarise(const Section& section);
    std::string line(const SectionSummary& summary) const;

    uint32_t from;
    uint32_t fps;
    uint32_t sectionMs;
};
