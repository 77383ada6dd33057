// SpectrumPeaks: the music's spectrum measured against the loudest value each
// bin has had. The peaks only grow, so after a loud passage quiet music reads
// low. Shared by the crowd's analyser and the stadium's volume meters.
#pragma once

#include <array>

class SpectrumPeaks {
public:
    static constexpr int bins = 64;
    // Every peak starts here, so silence reads 0 rather than 0 / 0.
    static constexpr float floor = 0.00001f;

    SpectrumPeaks() { reset(); }

    void reset();
    // Raises each bin's peak to the new value where that is louder.
    void update(const std::array<float, bins>& spectrum);
    // The bin's value over its peak, from the last update.
    float level(int bin) const { return spectrum[bin] / peaks[bin]; }
    float peak(int bin) const { return peaks[bin]; }

private:
    std::array<float, bins> spectrum{};
    std::array<float, bins> peaks{};
};
