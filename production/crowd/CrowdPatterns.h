// CrowdPatterns: the byte patterns CrowdVUEffect writes for the crowd, kept
// apart from OpenGL so they can be checked as plain arrays.
//
// The crowd map is RGBA, columns x rows, row 0 first; the analyser picture is
// RGB, 64 x 64, of which only the red bytes are written.
#pragma once

#include "SpectrumPeaks.h"

#include <cstdint>
#include <vector>

class CrowdPatterns {
public:
    static constexpr int analyserSize = 64;

    // Random flashes: each byte lights (255) with a chance of 14 in 255.
    static void flashes(std::vector<uint8_t>& pixels);
    // A mirrored analyser: every row holds int(32 * level) for the odd bins
    // 63, 61, ... 1 and then 1, 3, ... 63, so the low bins meet in the middle.
    static void analyser(const SpectrumPeaks& levels, std::vector<uint8_t>& rgbPixels);
    // A lit row (lineRow mod rows) and a lit byte (lineColumn mod columns) in
    // every row; everything else dark.
    static void scanLines(std::vector<uint8_t>& pixels, int columns, int rows, int lineRow, int lineColumn);
    // Every byte lit.
    static void allLit(std::vector<uint8_t>& pixels);
};
