// ChartCommand: "trackc chart <timeline> <demoscript> FILE.svg [--bpm N]
// [--music FILE]": reads the timeline and the script's outline (paths from
// the working directory), decodes the song when one is given, and writes the
// timeline chart (TimelineChart).
#pragma once

#include <string>
#include <vector>

class ChartCommand {
public:
    // The words after "chart". Returns the exit status: 0 when the chart is
    // written, 1 when a file cannot be read or written, 2 on wrong arguments.
    int run(const std::vector<std::string>& arguments);

private:
    bool parseArguments(const std::vector<std::string>& arguments);
    bool loudness(std::vector<float>& columns, uint32_t fromMs, uint32_t toMs);
    int failure(const std::string& message) const;

    std::vector<std::string> paths;
    double bpm = 120.0;
    std::string musicPath;
    std::string error;
};
