// MusicCut: the stretch of the production's song that a video capture
// covers, written to a temporary WAV file for the encoder to mux. The file is
// removed with the object.
//
// Demo time t plays the song at t, so the cut starts at the range start and
// lasts exactly as long as the frames; past the song's end it is silence.
// Samples are 16-bit, as the audio device gets them when the demo plays live.
#pragma once

#include <cstdint>
#include <string>

class SoundData;

class MusicCut {
public:
    MusicCut() = default;
    ~MusicCut();

    MusicCut(const MusicCut&) = delete;
    MusicCut& operator=(const MusicCut&) = delete;

    // The song's sample frames that the video frames [0, frames) at fps
    // cover when frame 0 shows fromMs: the first and how many.
    static uint64_t firstSample(uint32_t fromMs, int sampleRate);
    static uint64_t sampleCount(uint32_t frames, uint32_t fps, int sampleRate);

    // Writes the cut into a new file in the temporary directory ($TMPDIR or
    // /tmp); false with the reason when it cannot.
    bool write(const SoundData& song, uint32_t fromMs, uint32_t frames, uint32_t fps);

    const std::string& getPath() const { return path; }
    const std::string& getError() const { return error; }

private:
    void remove();

    std::string path;
    std::string error;
};
