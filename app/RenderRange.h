// RenderRange: the stretch of demo time that a capture or the timedemo
// renders, at a fixed frame rate: frames show from, from + 1000 / fps, ...
// as long as they start before to.
#pragma once

#include <cstdint>
#include <string>

class CommandLine;

class RenderRange {
public:
    // Takes --from, --to and --fps; an end not given is the script's. False
    // with a message when the range is empty or reaches outside the script's.
    bool resolve(const CommandLine& options, uint32_t scriptStart, uint32_t scriptStop);

    // "1:05:250": minutes:seconds:milliseconds, as the options take it.
    static std::string formatTime(uint32_t ms);
    // "0:00:000 to 0:02:000 (20 frames at 10 fps)"
    std::string describe() const;

    const std::string& getError() const { return error; }

    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t fps = 60;
    uint32_t frames = 0;

private:
    std::string error;
};
