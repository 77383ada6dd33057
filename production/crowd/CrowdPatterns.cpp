#include "CrowdPatterns.h"

#include "core/Random.h"

#include <algorithm>

void CrowdPatterns::flashes(std::vector<uint8_t>& pixels) {
    for (uint8_t& byte : pixels) byte = runtimeRand() % 255 > 240 ? 255 : 0;
}

void CrowdPatterns::analyser(const SpectrumPeaks& levels, std::vector<uint8_t>& rgbPixels) {
    uint8_t row[analyserSize];
    const int half = analyserSize / 2;
    for (int i = 0; i < half; ++i) {
        const int bin = 2 * i + 1;
        const auto value = static_cast<uint8_t>(static_cast<int>(32.0f * levels.level(bin)));
        row[half - 1 - i] = value;
        row[half + i] = value;
    }
    for (int y = 0; y < analyserSize; ++y)
        for (int x = 0; x < analyserSize; ++x) rgbPixels[(y * analyserSize + x) * 3] = row[x];
}

// The production's map is 256 x 24, where the lit byte's column (mod 256)
// stays inside the first quarter of a row; the modulus keeps smaller maps in bounds.
void CrowdPatterns::scanLines(std::vector<uint8_t>& pixels, int columns, int rows, int lineRow, int lineColumn) {
    std::fill(pixels.begin(), pixels.end(), 0);
    const int rowBytes = columns * 4;
    const int litRow = lineRow % rows;
    std::fill_n(pixels.begin() + litRow * rowBytes, rowBytes, 255);
    const int litByte = lineColumn % columns;
    for (int y = 0; y < rows; ++y) pixels[y * rowBytes + litByte] = 255;
}

void CrowdPatterns::allLit(std::vector<uint8_t>& pixels) { std::fill(pixels.begin(), pixels.end(), 255); }
