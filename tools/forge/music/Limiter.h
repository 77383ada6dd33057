// Limiter: a look-ahead peak limiter on the master bus. The gain it needs
// is known a few milliseconds before the peak plays, held over the look-ahead
// window, released slowly and smoothed, so no sample leaves above the ceiling
// and the gain never jumps audibly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class Limiter {
public:
    Limiter(float ceiling, int lookaheadFrames, float releaseSeconds, float sampleRate);

    // Limits interleaved stereo in place; the output lags the input by the look-ahead.
    void process(float* interleaved, int frames);

private:
    float heldGain(float wanted);

    float ceiling;
    int lookahead;
    float releaseCoefficient;
    std::vector<float> delayLine;  // interleaved stereo
    std::vector<float> gainWindow;
    std::deque<std::pair<int64_t, float>> minima;
    int64_t frame = 0;
    size_t position = 0;
    float released = 1.0f;
    double windowSum = 0.0;
};
