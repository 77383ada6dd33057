// CaptureProgress: the progress line of a capture: frames done of the total,
// frames per second and the time left. On a terminal the line is redrawn in
// place a few times a second; into a file or pipe a line goes out every few
// seconds, so logs stay short.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class CaptureProgress {
public:
    CaptureProgress(std::ostream& out, uint32_t total, bool terminal);

    // "Frame 120/600  58.2 fps  0:08 left" after seconds of rendering.
    static std::string line(uint32_t done, uint32_t total, double seconds);

    // Prints when the last print (or the start) is old enough.
    void update(uint32_t done, double seconds);
    // Prints the final state and ends the line.
    void finish(uint32_t done, double seconds);

private:
    void print(uint32_t done, double seconds);

    std::ostream& out;
    uint32_t total;
    bool terminal;
    double lastPrint = 0.0;
};
