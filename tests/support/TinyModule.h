// TinyModule: a ProTracker module written byte by byte for the music tests:
// one looped sample (one cycle of a sine, 32 bytes) and one pattern whose
// first row plays it on the first channel (panned left) at period 214, and
// whose row 15 breaks to the end of the song: 16 rows of 120 ms.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

namespace tiny_module {

constexpr int period = 214;
constexpr int cycleBytes = 32;
constexpr uint32_t lengthMs = 16 * 120;  // 16 rows at speed 6, 125 BPM
// Paula's clock over the period gives the sample rate the note plays at.
inline double toneHz() { return 3546894.6 / period / cycleBytes; }
// The bin of that tone in a count-value spectrum of a song at rate.
inline int toneBin(int count, int rate) { return static_cast<int>(std::lround(toneHz() * 2.0 * count / rate)); }

constexpr size_t headerBytes = 1084;
constexpr size_t patternBytes = 64 * 4 * 4;

inline void put16(std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xff);
}

inline std::string bytes() {
    std::string mod(headerBytes + patternBytes, '\0');
    std::memcpy(mod.data(), "tiny", 4);
    // Sample 1: 16 words, volume 64, looped from 0 over 16 words; the others
    // are empty with the customary loop length of one word.
    std::memcpy(mod.data() + 20, "sine", 4);
    put16(mod, 20 + 22, cycleBytes / 2);
    mod[20 + 25] = 64;
    put16(mod, 20 + 28, cycleBytes / 2);
    for (int sample = 1; sample < 31; ++sample) put16(mod, 20 + sample * 30 + 28, 1);
    mod[950] = 1;  // song length: one order
    mod[951] = 127;
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    // Row 0, channel 1: sample 1 at the period; row 15, channel 1: D00.
    const size_t row0 = headerBytes;
    mod[row0] = static_cast<char>(period >> 8);
    mod[row0 + 1] = static_cast<char>(period & 0xff);
    mod[row0 + 2] = 0x10;
    mod[headerBytes + 15 * 16 + 2] = 0x0d;
    for (int i = 0; i < cycleBytes; ++i) {
        mod.push_back(static_cast<char>(std::lround(100.0 * std::sin(2.0 * std::numbers::pi * i / cycleBytes))));
    }
    return mod;
}

}  // namespace tiny_module
