// SpectrumAnalyzer: the magnitude spectrum of one channel of a song at a
// position, with FFTW3 in single precision and a Hamming window.
//
// A request for count values transforms the 2 x count frames that end at the
// position, so it works at any time, with or without an audio device playing.
// Magnitudes are scaled so that a full-scale sine centred on a bin reads 1.0
// there. Plans, windows and buffers for every size (64..8192 values) are made
// once at construction; a request allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class SoundData;
struct fftwf_plan_s;

class SpectrumAnalyzer {
public:
    static constexpr int minCount = 64;
    static constexpr int maxCount = 8192;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();

    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // False when FFTW could not provide its buffers or plans.
    bool isReady() const;
    static bool isValidCount(int count);

    // Writes count magnitudes of the channel's spectrum over the frames
    // before endFrame. A channel the song lacks gives zeros. False (and
    // nothing written) for a count that is not a power of two in 64..8192.
    bool analyze(const SoundData& sound, uint64_t endFrame, int channel, int count, float* out);

private:
    static constexpr int sizeCount = 8;  // 64, 128, ..., 8192 values
    static int sizeIndex(int count);

    float* input = nullptr;
    float (*output)[2] = nullptr;  // maxCount + 1 complex bins
    std::array<fftwf_plan_s*, sizeCount> plans{};
    std::array<std::vector<float>, sizeCount> windows;
    std::array<float, sizeCount> windowSums{};
};
