/*
 * Turns the frames before a position into magnitudes: analyze windows them into input, runs the
 * plan made for that size and scales the bins of output. The plans are all bound to the same two
 * buffers, so calls to analyze on one object must not overlap. When FFTW fails during
 * construction, null buffers or plans stay behind, and isReady turns that into a false from
 * analyze.
 */
#include "time/SpectrumAnalyzer.h"

#include "time/SoundData.h"

#include <fftw3.h>

#include <cmath>
#include <numbers>

SpectrumAnalyzer::SpectrumAnalyzer() {
    const int maxLength = 2 * maxCount;
    input = static_cast<float*>(fftwf_malloc(sizeof(float) * maxLength));
    // A real transform of n values yields n / 2 + 1 bins, so 16384 inputs need 8193 outputs.
    output = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * (maxCount + 1)));
    if (!input || !output) return;
    for (int i = 0; i < sizeCount; ++i) {
        const int length = 2 * (minCount << i);
        plans[i] = fftwf_plan_dft_r2c_1d(length, input, output, FFTW_ESTIMATE);
        windows[i].resize(length);
        float sum = 0.0f;
        for (int n = 0; n < length; ++n) {
            windows[i][n] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * n / (length - 1)));
            sum += windows[i][n];
        }
        windowSums[i] = sum;
    }
}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    for (fftwf_plan plan : plans) {
        if (plan) fftwf_destroy_plan(plan);
    }
    fftwf_free(input);
    fftwf_free(output);
}

bool SpectrumAnalyzer::isReady() const {
    if (!input || !output) return false;
    for (fftwf_plan plan : plans) {
        if (!plan) return false;
    }
    return true;
}

bool SpectrumAnalyzer::isValidCount(int count) {
    // A power of two shares no bit with the number before it; 96 & 95 is 64, so 96 is refused.
    return count >= minCount && count <= maxCount && (count & (count - 1)) == 0;
}

int SpectrumAnalyzer::sizeIndex(int count) {
    int index = 0;
    while ((minCount << index) < count) ++index;
    return index;
}

bool SpectrumAnalyzer::analyze(const SoundData& sound, uint64_t endFrame, int channel, int count, float* out) {
    if (!isValidCount(count) || !isReady()) return false;
    if (channel < 0 || channel >= sound.getChannels()) {
        for (int i = 0; i < count; ++i) out[i] = 0.0f;
        return true;
    }
    const int index = sizeIndex(count);
    const int length = 2 * count;
    const std::vector<float>& window = windows[index];
    // Near the start of a song first is negative, and sample gives 0 there: with count 64 and
    // endFrame 100, first is -28 and 28 zeros lead.
    const int64_t first = static_cast<int64_t>(endFrame) - length;
    for (int n = 0; n < length; ++n) input[n] = sound.sample(first + n, channel) * window[n];
    fftwf_execute(plans[index]);

    // A sine of amplitude A centred on a bin gives A x (window sum) / 2 there.
    const float scale = 2.0f / windowSums[index];
    // output also holds bin number count, the one at half the sample rate, which is left out.
    for (int k = 0; k < count; ++k) {
        const float re = output[k][0];
        const float im = output[k][1];
        out[k] = std::sqrt(re * re + im * im) * scale;
    }
    return true;
}
