#include "time/SoundData.h"

#include "time/SongDecoder.h"

#include <algorithm>

namespace {

// Frames asked of the decoder at a time: small enough that the first
// seconds are there quickly, large enough to keep the decoder efficient.
constexpr int64_t chunkFrames = 4096;

}  // namespace

SoundData::SoundData() = default;

SoundData::~SoundData() { stopDecoding(); }

int SoundData::loadFile(const std::string& path) {
    stopDecoding();
    SongDecoder::Failure failure;
    std::unique_ptr<SongStream> stream = SongDecoder::open(path, failure);
    loadError = failure.reasons;
    return start(std::move(stream), failure.code);
}

int SoundData::loadMemory(const uint8_t* bytes, size_t size) {
    stopDecoding();
    SongDecoder::Failure failure;
    std::unique_ptr<SongStream> stream = SongDecoder::open(bytes, size, failure);
    loadError = failure.reasons;
    return start(std::move(stream), failure.code);
}

// Without a stream the load failed with code.
int SoundData::start(std::unique_ptr<SongStream> stream, int code) {
    if (!stream) return code;
    channels = stream->getChannels();
    sampleRate = stream->getSampleRate();
    announced = std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(stream->getAnnouncedFrames(), 0)), maxFrames);
    complete = false;
    // Room for every block pointer up front: appending never moves the list
    // while readers index it.
    blocks.reserve(maxFrames / blockFrames);
    decoder = std::thread(&SoundData::decode, this, std::move(stream));
    return 0;
}

// Reads until the decoder runs dry rather than trusting the frame count in
// the header, so a lying header can neither overrun nor over-allocate.
void SoundData::decode(std::unique_ptr<SongStream> stream) {
    uint64_t frames = 0;
    const size_t blockSamples = static_cast<size_t>(blockFrames) * static_cast<size_t>(channels);
    while (!stopping.load(std::memory_order_relaxed) && frames < maxFrames) {
        const uint64_t offset = frames % blockFrames;
        if (offset == 0) blocks.push_back(std::make_unique<float[]>(blockSamples));
        const auto wanted = static_cast<int64_t>(std::min<uint64_t>(chunkFrames, blockFrames - offset));
        const int64_t got = stream->read(blocks.back().get() + offset * static_cast<size_t>(channels), wanted);
        if (got <= 0) break;
        frames += static_cast<uint64_t>(got);
        publish(frames);
    }
    const int code = stream->getError();
    stream.reset();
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
    loadError.clear();
    channels = 0;
    sampleRate = 0;
    announced = 0;
    decodedFrames = 0;
    complete = true;
    decodeResult = 0;
}
