// SndfileStream: a song that libsndfile decodes (WAV, FLAC, Ogg Vorbis, MP3
// and whatever else the installed library reads), from a file or from a
// copy of a memory block read through libsndfile's virtual I/O.
#pragma once

#include "time/SongStream.h"

#include <cstddef>
#include <memory>
#include <string>

struct sf_private_tag;

class SndfileStream : public SongStream {
public:
    // The copied bytes of a song opened from memory.
    struct MemoryFile;

    ~SndfileStream() override;

    SndfileStream(const SndfileStream&) = delete;
    SndfileStream& operator=(const SndfileStream&) = delete;

    // Null when libsndfile cannot open the song; then error holds its error
    // number and reason its message.
    static std::unique_ptr<SndfileStream> open(const std::string& path, int& error, std::string& reason);
    static std::unique_ptr<SndfileStream> open(const uint8_t* bytes, size_t size, int& error, std::string& reason);

    int getChannels() const override { return channels; }
    int getSampleRate() const override { return sampleRate; }
    int64_t getAnnouncedFrames() const override { return announced; }
    int64_t read(float* out, int64_t frames) override;
    int getError() const override;

private:
    SndfileStream() = default;
    static std::unique_ptr<SndfileStream> adopt(std::unique_ptr<SndfileStream> stream, int& error, std::string& reason);

    std::unique_ptr<MemoryFile> memory;
    sf_private_tag* file = nullptr;
    int channels = 0;
    int sampleRate = 0;
    int64_t announced = 0;
};
