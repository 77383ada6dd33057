// FrameSink: where captured frames go, one call per frame: numbered pictures
// in a directory (PngFrameSink) or a video encoder (VideoFrameSink).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FrameSink {
public:
    virtual ~FrameSink() = default;

    // pixels: RGB, 3 bytes per pixel, rows top first, of the size the sink
    // was made for. False (with the reason in getError) once the frame could
    // not be stored; a sink that failed stores nothing more.
    virtual bool write(const uint8_t* pixels) = 0;
    // Completes the output after the last frame; false when it could not be
    // completed.
    virtual bool finish() = 0;

    const std::string& getError() const { return error; }
    // Lines that tell more about a failure (a helper program's own words).
    const std::vector<std::string>& getDetails() const { return details; }

protected:
    std::string error;
    std::vector<std::string> details;
};
