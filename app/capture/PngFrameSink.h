// PngFrameSink: stores each frame as a numbered PNG picture in a directory:
// frame000000.png, frame000001.png, ...
#pragma once

#include "capture/FrameSink.h"

#include <cstdint>
#include <string>

class PngFrameSink : public FrameSink {
public:
    PngFrameSink(const std::string& directory, int width, int height);

    // The picture's path of a frame number.
    std::string framePath(uint32_t frame) const;

    bool write(const uint8_t* pixels) override;
    bool finish() override;

private:
    std::string directory;
    int width;
    int height;
    uint32_t next = 0;
};
