// ProTrackerModule: a four-channel ProTracker module ("M.K.", the MOD format
// every tracker and libopenmpt read): up to 31 signed 8-bit samples, patterns
// of 64 rows and the order they play in, laid out as bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ProTrackerModule {
public:
    static constexpr int channels = 4;
    static constexpr int rows = 64;
    static constexpr int maxSamples = 31;
    // Notes are counted in semitones from C-1; three octaves, C-1 to B-3.
    static constexpr int noteCount = 36;

    struct Sample {
        std::string name;
        std::vector<int8_t> data;  // an even number of bytes, at most 128 KiB
        int volume = 64;           // 0..64
        size_t loopStart = 0;      // bytes, even; loopLength 0: played once
        size_t loopLength = 0;
    };

    // One cell: sample 1..31 (0 none), note 0..35 (-1 none), effect and parameter.
    struct Cell {
        int sample = 0;
        int note = -1;
        int effect = 0;
        int parameter = 0;
    };

    using Pattern = std::array<std::array<Cell, channels>, rows>;

    // The Amiga period of a note of finetune 0.
    static int period(int note);

    std::string title;
    std::vector<Sample> samples;
    std::vector<Pattern> patterns;
    std::vector<int> order;  // pattern numbers, 1..128 entries

    // The module's bytes; empty with the reason in error when a part is out
    // of the format's range.
    std::vector<uint8_t> bytes(std::string& error) const;

private:
    bool check(std::string& error) const;
};
