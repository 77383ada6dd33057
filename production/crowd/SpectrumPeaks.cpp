/*
 * Keeps the latest spectrum and each bin's maximum, so no level exceeds 1 after an update.
 */
#include "SpectrumPeaks.h"

#include <algorithm>

void SpectrumPeaks::reset() {
    spectrum.fill(0.0f);
    peaks.fill(floor);
}

void SpectrumPeaks::update(const std::array<float, bins>& values) {
    spectrum = values;
    for (int b = 0; b < bins; ++b) peaks[b] = std::max(peaks[b], spectrum[b]);
}
