// SoundData: a song decoded to interleaved float PCM, from a file or from a
// memory block: OGG Vorbis, FLAC, WAV, MP3 (and whatever else the installed
// libsndfile reads) and tracker modules (MOD, S3M, XM, IT through
// libopenmpt). The content decides the decoder (SongDecoder).
//
// Loading opens the stream and checks its format; the samples are then
// decoded on a thread of their own, front to back, so the demo can start
// while the rest of the song is still being decoded. Readers only ever see
// decoded samples: sample() reads 0 past what is decoded, getFrames() counts
// the decoded frames, and waitFor() blocks until a frame is there.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SongStream;

class SoundData {
public:
    // Songs are cut at this many frames (about 6.7 hours at 44.1 kHz).
    static constexpr uint64_t maxFrames = uint64_t{1} << 30;

    SoundData();
    ~SoundData();

    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    // Both return 0 when the stream opens, otherwise libsndfile's error
    // number; a failed load leaves the object empty and getLoadError() names
    // each decoder's reason. The memory block is copied: the caller may free
    // it at once.
    int loadFile(const std::string& path);
    int loadMemory(const uint8_t* bytes, size_t size);
    // "libsndfile: REASON; libopenmpt: REASON" after a failed load, else empty.
    const std::string& getLoadError() const { return loadError; }

    int getChannels() const { return channels; }
    int getSampleRate() const { return sampleRate; }
    // Frames decoded so far; the whole song once decoding is complete.
    uint64_t getFrames() const { return decodedFrames.load(std::memory_order_acquire); }
    bool isComplete() const { return complete.load(std::memory_order_acquire); }
    // The song's length: as its header announces it while decoding, as
    // decoded once complete.
    uint32_t getLengthMs() const;

    // Blocks until the frame is decoded or the song ended before it.
    void waitFor(uint64_t frame) const;
    // Blocks until decoding is complete; libsndfile's error number of the
    // decode, 0 when the stream decoded cleanly.
    int waitUntilComplete() const;

    // The sample of one channel at a frame; 0 outside what is decoded.
    float sample(int64_t frame, int channel) const {
        if (frame < 0 || static_cast<uint64_t>(frame) >= getFrames() || channel < 0 || channel >= channels) return 0.0f;
        const auto f = static_cast<uint64_t>(frame);
        return blocks[f / blockFrames][(f % blockFrames) * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
    }

private:
    // Samples live in blocks that never move once written, so readers on
    // other threads can index them while the decoder appends more.
    static constexpr uint64_t blockFrames = 32768;

    int start(std::unique_ptr<SongStream> stream, int code);
    void decode(std::unique_ptr<SongStream> stream);
    void publish(uint64_t frames);
    void finish(int code);
    void stopDecoding();

    std::vector<std::unique_ptr<float[]>> blocks;
    std::string loadError;
    int channels = 0;
    int sampleRate = 0;
    uint64_t announced = 0;
    std::atomic<uint64_t> decodedFrames{0};
    std::atomic<bool> complete{true};
    std::atomic<bool> stopping{false};
    int decodeResult = 0;
    mutable std::mutex progressMutex;
    mutable std::condition_variable progress;
    std::thread decoder;
};
