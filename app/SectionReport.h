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
    static std::string line(const Section& section, uint32_t sectionMs);

    uint32_t from;
    uint32_t fps;
    uint32_t sectionMs;
};
