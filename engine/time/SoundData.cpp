#include "time/SoundData.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {

// A read-only memory block seen through libsndfile's virtual I/O.
struct MemoryFile {
    const uint8_t* bytes;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t memoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size;
    file->position = std::clamp<sf_count_t>(base + offset, 0, file->size);
    return file->position;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size - file->position);
    std::memcpy(destination, file->bytes + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

int openError(SNDFILE* file) {
    const int code = sf_error(file);
    return code != 0 ? code : SF_ERR_UNRECOGNISED_FORMAT;
}

}  // namespace

int SoundData::loadFile(const std::string& path) {
    clear();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return openError(nullptr);
    return decode(file, info.channels, info.samplerate);
}

int SoundData::loadMemory(const uint8_t* bytes, size_t size) {
    clear();
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory{bytes, static_cast<sf_count_t>(size), 0};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) return openError(nullptr);
    return decode(file, info.channels, info.samplerate);
}

uint32_t SoundData::getLengthMs() const {
    if (sampleRate <= 0) return 0;
    return static_cast<uint32_t>(frames * 1000u / static_cast<uint64_t>(sampleRate));
}

// Reads until the decoder runs dry rather than trusting the frame count in
// the header, so a lying header can neither overrun nor over-allocate.
int SoundData::decode(SNDFILE* file, int channelCount, int rate) {
    if (channelCount <= 0 || rate <= 0) {
        sf_close(file);
        return SF_ERR_MALFORMED_FILE;
    }
    constexpr sf_count_t chunkFrames = 4096;
    std::vector<float> decoded;
    std::vector<float> chunk(static_cast<size_t>(chunkFrames * channelCount));
    sf_count_t got;
    while ((got = sf_readf_float(file, chunk.data(), chunkFrames)) > 0) {
        decoded.insert(decoded.end(), chunk.begin(), chunk.begin() + got * channelCount);
    }
    const int code = sf_error(file);
    sf_close(file);
    if (code != 0) return code;
    samples = std::move(decoded);
    channels = channelCount;
    sampleRate = rate;
    frames = samples.size() / static_cast<size_t>(channels);
    return 0;
}

void SoundData::clear() {
    samples.clear();
    channels = 0;
    sampleRate = 0;
    frames = 0;
}
