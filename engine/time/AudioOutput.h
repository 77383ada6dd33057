// AudioOutput: plays a decoded song through SDL's audio device and keeps the
// play position.
//
// When SDL cannot open a device (no sound card, a headless machine) the output
// becomes a silent sink: while playing, its position advances with SDL's
// millisecond ticks, so the clock and the spectrum behave as if the song played.
// The device's callback runs on SDL's audio thread; everything else runs on the
// caller's thread.
#pragma once

#include <atomic>
#include <cstdint>

class SoundData;

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();

    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts paused at the beginning of the song; the song must outlive the
    // output (or its close).
    void open(const SoundData& sound);
    void close();
    bool isOpen() const { return song != nullptr; }
    bool usesDevice() const { return device; }

    void setPaused(bool pause);
    bool isPaused() const { return paused; }
    // Play position in frames, at most the song's length.
    uint64_t getPosition() const;
    void setPosition(uint64_t frame);
    // Stops the device's callbacks once the song has played out.
    void update();

private:
    static void fill(void* self, uint8_t* stream, int length);
    bool openDevice();
    uint64_t sinkPosition() const;

    const SoundData* song = nullptr;
    bool device = false;
    bool paused = true;
    // Device: the next frame handed to SDL (written on the audio thread).
    std::atomic<uint64_t> cursor{0};
    // Silent sink: the position at sinkTicks, from which playing advances it.
    uint64_t sinkFrame = 0;
    uint32_t sinkTicks = 0;
};
