// Music: the music layer the clock plays its song through. It decodes a song
// (SoundData), plays it (AudioOutput, silent when there is no device) and
// answers spectrum requests at the play position (SpectrumAnalyzer).
//
// Operations that can fail return a result code: 0 for success, libsndfile's
// error number for a song that no decoder reads (getLoadError() then gives
// each decoder's reason), or one of the codes below.
#pragma once

#include "time/AudioOutput.h"
#include "time/SoundData.h"
#include "time/SpectrumAnalyzer.h"

#include <cstdint>
#include <memory>
#include <string>

class Music {
public:
    // The layer's version, major << 16 | minor << 8 | patch.
    static constexpr unsigned version = 0x010000;

    enum Result : int { Ok = 0, NoSpectrum = 1001, NoSound = 1002, NotPlaying = 1003 };

    int init();
    int createSound(const std::string& path);
    int createSound(const uint8_t* bytes, size_t size);
    bool hasSound() const { return sound != nullptr; }
    // Each decoder's reason after a song failed to load, else empty.
    const std::string& getLoadError() const { return loadError; }
    // The decoded song, none before a song loaded.
    const SoundData* getSound() const { return sound.get(); }
    uint32_t getLengthMs() const;

    // Starts the song paused at its beginning.
    int playPaused();
    // From playPaused until stop, paused or not.
    bool isPlaying() const { return output.isOpen(); }
    void setPaused(bool pause);
    uint32_t getPositionMs() const;
    void setPositionMs(uint32_t ms);
    // count magnitudes of one channel at the play position; false and nothing
    // written for a count that is not a power of two in 64..8192 or without a
    // playing song.
    bool getSpectrum(float* out, int count, int channelOffset);
    void update();
    int stop();
    bool usesDevice() const { return output.usesDevice(); }

private:
    int adopt(std::unique_ptr<SoundData> decoded, int result);

    std::unique_ptr<SpectrumAnalyzer> spectrum;
    std::unique_ptr<SoundData> sound;
    std::string loadError;
    AudioOutput output;
};
