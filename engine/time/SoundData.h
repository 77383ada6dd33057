// SoundData: a whole song decoded to interleaved float PCM with libsndfile,
// from a file or from a memory block (OGG Vorbis, FLAC, WAV, MP3 and whatever
// else the installed libsndfile reads).
//
// The song is decoded completely at load so that playback and the spectrum
// can read any position without touching the decoder again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

class SoundData {
public:
    // Both return 0 on success, otherwise libsndfile's error number; a failed
    // load leaves the object empty.
    int loadFile(const std::string& path);
    int loadMemory(const uint8_t* bytes, size_t size);

    int getChannels() const { return channels; }
    int getSampleRate() const { return sampleRate; }
    uint64_t getFrames() const { return frames; }
    uint32_t getLengthMs() const;

    // The sample of one channel at a frame; 0 outside the song.
    float sample(int64_t frame, int channel) const {
        if (frame < 0 || static_cast<uint64_t>(frame) >= frames || channel < 0 || channel >= channels) return 0.0f;
        return samples[static_cast<size_t>(frame) * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    }

private:
    int decode(sf_private_tag* file, int channelCount, int rate);
    void clear();

    std::vector<float> samples;
    int channels = 0;
    int sampleRate = 0;
    uint64_t frames = 0;
};
