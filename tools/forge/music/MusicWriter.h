// MusicWriter: renders a Synthesizer into a stereo 44.1 kHz Ogg Vorbis file.
// The encoder writes a scratch file beside the target; the stamped result
// replaces the target only when complete (see OutputFile).
#pragma once

#include "forge/music/Synthesizer.h"

#include <string>

class MusicWriter {
public:
    bool write(Synthesizer& synthesizer, const std::string& path);
    const std::string& message() const { return error; }

private:
    bool encode(Synthesizer& synthesizer);
    bool stampAndStore();

    std::string target;
    std::string scratch;
    std::string error;
};
