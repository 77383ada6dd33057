/*
 * Turns a stretch of a song into a row of loudness values from 0 to 1, one per equal slice of
 * time. Each slice becomes a range of frames, whose mean power over all channels is put on a
 * decibel scale.
 */
#include "SongLoudness.h"

#include "time/SoundData.h"

#include <algorithm>
#include <cmath>

namespace {

float level(const SoundData& song, int64_t first, int64_t end) {
    double power = 0.0;
    int64_t samples = 0;
    for (int64_t frame = first; frame < end; ++frame) {
        for (int channel = 0; channel < song.getChannels(); ++channel) {
            const double value = song.sample(frame, channel);
            power += value * value;
            ++samples;
        }
    }
    // Silence and empty slices leave here, before a division by zero or the logarithm of zero.
    if (samples == 0 || power <= 0.0) return 0.0f;
    const double db = 10.0 * std::log10(power / static_cast<double>(samples));
    // 0 dB maps to 1 and floorDb to 0, with anything beyond clamped.
    return static_cast<float>(std::clamp(1.0 - db / SongLoudness::floorDb, 0.0, 1.0));
}

}  // namespace

std::vector<float> SongLoudness::columns(const SoundData& song, uint32_t fromMs, uint32_t toMs, int count) {
    std::vector<float> result(static_cast<size_t>(std::max(count, 0)), 0.0f);
    const double framesPerMs = song.getSampleRate() / 1000.0;
    // The test keeps the unsigned subtraction from wrapping; a reversed range gives empty slices
    // and zeros.
    const double span = toMs > fromMs ? toMs - fromMs : 0.0;
    const auto songFrames = static_cast<int64_t>(song.getFrames());
    for (size_t column = 0; column < result.size(); ++column) {
        // Neighbouring slices share an edge, so no frame is counted twice. For 1000 to 5000 ms in
        // 4 columns, column 1 covers 2000 to 3000 ms, at 48000 Hz frames 96000 up to but not
        // including 144000.
        const double start = fromMs + span * column / result.size();
        const double end = fromMs + span * (column + 1) / result.size();
        // Past the song's end both bounds become songFrames, so those columns are 0.
        const auto first = std::min(static_cast<int64_t>(start * framesPerMs), songFrames);
        const auto last = std::min(static_cast<int64_t>(end * framesPerMs), songFrames);
        result[column] = level(song, first, last);
    }
    return result;
}
