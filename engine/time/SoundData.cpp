#include "time/SoundData.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

// A read-only memory block seen through libsndfile's virtual I/O.
struct SoundData::MemoryFile {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;

    sf_count_t size() const { return static_cast<sf_count_t>(bytes.size()); }
};

namespace {

using MemoryFile = SoundData::MemoryFile;

sf_count_t memoryLength(void* user) { return static_cast<MemoryFile*>(user)->size(); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size();
    file->position = std::clamp<sf_count_t>(base + offset, 0, file->size());
    return file->position;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size() - file->position);
    std::memcpy(destination, file->bytes.data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

int openError(SNDFILE* file) {
    const int code = sf_error(file);
    return code != 0 ? code : SF_ERR_UNRECOGNISED_FORMAT;
}

// Frames asked of the decoder at a time: small enough that the first
// seconds are there quickly, large enough to keep the decoder efficient.
constexpr sf_count_t chunkFrames = 4096;

}  // namespace

SoundData::SoundData() = default;

SoundData::~SoundData() { stopDecoding(); }

int SoundData::loadFile(const std::string& path) {
    stopDecoding();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return openError(nullptr);
    return start(file, info.channels, info.samplerate, info.frames);
}

int SoundData::loadMemory(const uint8_t* bytes, size_t size) {
    stopDecoding();
    memory = std::make_unique<MemoryFile>();
    memory->bytes.assign(bytes, bytes + size);
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, memory.get());
    if (!file) {
        memory.reset();
        return openError(nullptr);
    }
    return start(file, info.channels, info.samplerate, info.frames);
}

int SoundData::start(SNDFILE* file, int channelCount, int rate, int64_t announcedFrames) {
    if (channelCount <= 0 || rate <= 0) {
        sf_close(file);
        memory.reset();
        return SF_ERR_MALFORMED_FILE;
    }
    channels = channelCount;
    sampleRate = rate;
    announced = std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(announcedFrames, 0)), maxFrames);
    complete = false;
    // Room for every block pointer up front: appending never moves the list
    // while readers index it.
    blocks.reserve(maxFrames / blockFrames);
    decoder = std::thread(&SoundData::decode, this, file);
    return 0;
}

// Reads until the decoder runs dry rather than trusting the frame count in
// the header, so a lying header can neither overrun nor over-allocate.
void SoundData::decode(SNDFILE* file) {
    uint64_t frames = 0;
    const size_t blockSamples = static_cast<size_t>(blockFrames) * static_cast<size_t>(channels);
    while (!stopping.load(std::memory_order_relaxed) && frames < maxFrames) {
        const uint64_t offset = frames % blockFrames;
        if (offset == 0) blocks.push_back(std::make_unique<float[]>(blockSamples));
        const auto wanted = static_cast<sf_count_t>(std::min<uint64_t>(chunkFrames, blockFrames - offset));
        const sf_count_t got = sf_readf_float(file, blocks.back().get() + offset * static_cast<size_t>(channels), wanted);
        if (got <= 0) break;
        frames += static_cast<uint64_t>(got);
        publish(frames);
    }
    const int code = sf_error(file);
    sf_close(file);
    finish(code);
}

void SoundData::publish(uint64_t frames) {
    std::lock_guard<std::mutex> lock(progressMutex);
    decodedFrames.store(frames, std::memory_order_release);
    progress.notify_all();
}

void SoundData::finish(int code) {
    std::lock_guard<std::mutex> lock(progressMutex);
    decodeResult = code;
    complete.store(true, std::memory_order_release);
    progress.notify_all();
}

void SoundData::waitFor(uint64_t frame) const {
    std::unique_lock<std::mutex> lock(progressMutex);
    progress.wait(lock, [&] { return isComplete() || getFrames() > frame; });
}

int SoundData::waitUntilComplete() const {
    std::unique_lock<std::mutex> lock(progressMutex);
    progress.wait(lock, [&] { return isComplete(); });
    return decodeResult;
}

uint32_t SoundData::getLengthMs() const {
    if (sampleRate <= 0) return 0;
    const uint64_t frames = isComplete() ? getFrames() : announced;
    return static_cast<uint32_t>(frames * 1000u / static_cast<uint64_t>(sampleRate));
}

// Ends a running decode and empties the object; an empty song counts as
// completely decoded, so nobody waits for it.
void SoundData::stopDecoding() {
    if (decoder.joinable()) {
        stopping = true;
        decoder.join();
    }
    stopping = false;
    blocks.clear();
    memory.reset();
    channels = 0;
    sampleRate = 0;
    announced = 0;
    decodedFrames = 0;
    complete = true;
    decodeResult = 0;
}
