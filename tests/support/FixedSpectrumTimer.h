// FixedSpectrumTimer: a silent clock whose spectrum is whatever the test
// sets, for effects that follow the music.
#pragma once

#include "time/Timer.h"

#include <algorithm>
#include <vector>

class FixedSpectrumTimer : public Timer {
public:
    FixedSpectrumTimer() : Timer(20) {}

    // Values past the end of the set spectrum read 0.
    void getSpectrum(int, int count, float* out) override {
        for (int i = 0; i < count; ++i) out[i] = i < static_cast<int>(spectrum.size()) ? spectrum[i] : 0.0f;
    }

    std::vector<float> spectrum;
};
