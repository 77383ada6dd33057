// ModuleStream: a tracker module (MOD, S3M, XM, IT and the other formats
// libopenmpt reads) rendered by libopenmpt to stereo float PCM at
// ModuleStream::sampleRate, played once from its first order to its end.
// The stream ends with the song's last row, where libopenmpt puts the
// song's length, so the length announced and the length decoded agree.
#pragma once

#include "time/SongStream.h"

#include <cstddef>
#include <memory>
#include <string>

struct openmpt_module;

class ModuleStream : public SongStream {
public:
    static constexpr int sampleRate = 44100;

    ~ModuleStream() override;

    ModuleStream(const ModuleStream&) = delete;
    ModuleStream& operator=(const ModuleStream&) = delete;

    // Whether the first bytes of a file of fileSize bytes look like a module
    // libopenmpt reads; false with the reason when not.
    static bool probe(const uint8_t* header, size_t size, uint64_t fileSize, std::string& reason);
    // Loads the whole module (libopenmpt keeps its own copy); null with
    // libopenmpt's reason when it cannot.
    static std::unique_ptr<ModuleStream> open(const uint8_t* bytes, size_t size, std::string& reason);
    // The bytes probe() wants to see.
    static size_t probeSize();

    int getChannels() const override { return 2; }
    int getSampleRate() const override { return sampleRate; }
    int64_t getAnnouncedFrames() const override { return announced; }
    int64_t read(float* out, int64_t frames) override;
    int getError() const override { return 0; }

private:
    explicit ModuleStream(openmpt_module* module);

    openmpt_module* module;
    int64_t announced = 0;
    int64_t rendered = 0;
};
