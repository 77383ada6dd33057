#include "forge/music/Limiter.h"

#include <algorithm>
#include <cmath>

Limiter::Limiter(float ceiling, int lookaheadFrames, float releaseSeconds, float sampleRate)
    : ceiling(ceiling),
      lookahead(std::max(lookaheadFrames, 1)),
      releaseCoefficient(std::exp(-1.0f / (releaseSeconds * sampleRate))),
      delayLine(2 * static_cast<size_t>(lookahead), 0.0f),
      gainWindow(static_cast<size_t>(lookahead), 1.0f),
      windowSum(static_cast<double>(lookahead)) {}

// Smallest gain wanted over the look-ahead window and the frame before it (a
// running minimum), so every gain averaged into a sample's output covers it.
float Limiter::heldGain(float wanted) {
    while (!minima.empty() && minima.back().second >= wanted) minima.pop_back();
    minima.emplace_back(frame, wanted);
    while (minima.front().first < frame - lookahead) minima.pop_front();
    return minima.front().second;
}

void Limiter::process(float* interleaved, int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
        float* sample = interleaved + 2 * i;
        float peak = std::max(std::fabs(sample[0]), std::fabs(sample[1]));
        float wanted = peak > ceiling ? ceiling / peak : 1.0f;
        // Instant attack, slow release; never above what the window needs.
        released = std::min(heldGain(wanted), 1.0f - (1.0f - released) * releaseCoefficient);
        windowSum += released - gainWindow[position];
        gainWindow[position] = released;
        float gain = static_cast<float>(windowSum / lookahead);

        float delayedLeft = delayLine[2 * position];
        float delayedRight = delayLine[2 * position + 1];
        delayLine[2 * position] = sample[0];
        delayLine[2 * position + 1] = sample[1];
        if (++position == gainWindow.size()) position = 0;
        // The clamp only guards against rounding in the running sum.
        sample[0] = std::clamp(delayedLeft * gain, -ceiling, ceiling);
        sample[1] = std::clamp(delayedRight * gain, -ceiling, ceiling);
    }
}
