// SongLoudness: how loud a song is along a stretch of demo time, one value
// per pixel column of a chart: the power of all channels over the column's
// samples in decibels, mapped from -48 dB (0) to full scale (1), so that
// kicks and breaks show as a skyline.
#pragma once

#include <cstdint>
#include <vector>

class SoundData;

class SongLoudness {
public:
    static constexpr double floorDb = -48.0;

    // count columns share [fromMs, toMs); columns after the song's end read 0.
    // The song must be decoded completely (SoundData::waitUntilComplete).
    static std::vector<float> columns(const SoundData& song, uint32_t fromMs, uint32_t toMs, int count);
};
