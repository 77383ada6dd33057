// SongStream: an opened song that a decoder turns into interleaved float
// PCM, front to back. SongDecoder opens one for a file or a memory block;
// SoundData reads it to the end on its decoding thread.
#pragma once

#include <cstdint>

class SongStream {
public:
    virtual ~SongStream() = default;

    virtual int getChannels() const = 0;
    virtual int getSampleRate() const = 0;
    // The length the song's header announces, 0 when unknown.
    virtual int64_t getAnnouncedFrames() const = 0;
    // Decodes up to frames frames into out (frames x channels floats);
    // returns how many, 0 at the end or on an error.
    virtual int64_t read(float* out, int64_t frames) = 0;
    // libsndfile's error number of the decode so far, 0 while it is clean.
    virtual int getError() const = 0;
};
