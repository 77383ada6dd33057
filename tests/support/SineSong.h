// SineSong: writes short test songs with libsndfile: a full-scale sine on the
// left channel and a half-scale sine of twice the frequency on the right, each
// centred on a bin of a 1,024-value spectrum (a 2,048-point transform).
#pragma once

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace sine_song {

constexpr int sampleRate = 44100;
constexpr int seconds = 2;
constexpr int leftBin = 64;
constexpr int rightBin = 128;
constexpr float leftAmplitude = 1.0f;
constexpr float rightAmplitude = 0.5f;

inline double binFrequency(int bin) { return bin * static_cast<double>(sampleRate) / 2048.0; }

// format: SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | ..., SF_FORMAT_OGG | SF_FORMAT_VORBIS.
inline bool write(const std::string& path, int format) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const int frames = sampleRate * seconds;
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        samples[2 * i] = leftAmplitude * static_cast<float>(std::sin(2 * std::numbers::pi * binFrequency(leftBin) * t));
        samples[2 * i + 1] = rightAmplitude * static_cast<float>(std::sin(2 * std::numbers::pi * binFrequency(rightBin) * t));
    }
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

}  // namespace sine_song
