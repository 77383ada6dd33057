// The crowd's byte patterns, as plain arrays.
#include "crowd/CrowdPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int columns = 256;
constexpr int rows = 24;

// Four bytes per pixel make 24576 bytes. The filler 7 is neither 0 nor 255, so a byte that
// flashes, scanLines or allLit skipped fails the checks.
std::vector<uint8_t> crowdMap() { return std::vector<uint8_t>(columns * rows * 4, 7); }

TEST(CrowdPatterns, FlashesLightAboutOneByteInEighteen) {
    std::vector<uint8_t> pixels = crowdMap();
    // The fixed seed makes the run repeatable with a given C library. Over 24576 bytes a share of
    // 0.0549 has a standard deviation near 0.0015, so the tolerance of 0.01 also leaves room for
    // another library's sequence.
    srand(99);
    CrowdPatterns::flashes(pixels);
    const auto lit = std::count(pixels.begin(), pixels.end(), 255);
    const auto dark = std::count(pixels.begin(), pixels.end(), 0);
    EXPECT_EQ(lit + dark, static_cast<long>(pixels.size()));
    // r mod 255 > 240 for 14 of 255 values.
    EXPECT_NEAR(static_cast<double>(lit) / pixels.size(), 14.0 / 255.0, 0.01);
}

TEST(CrowdPatterns, TheAnalyserMirrorsTheOddBinsAgainstTheirPeaks) {
    SpectrumPeaks levels;
    std::array<float, SpectrumPeaks::bins> loud;
    // A full first update puts each peak at 1, so the quiet values that follow come back unscaled:
    // bin 63 gives 63/64, and int(32 * 63 / 64) = 31, the same as 63 / 2 in integers.
    loud.fill(1.0f);
    levels.update(loud);
    std::array<float, SpectrumPeaks::bins> quiet;
    for (int b = 0; b < SpectrumPeaks::bins; ++b) quiet[b] = b / 64.0f;
    levels.update(quiet);
    std::vector<uint8_t> rgb(64 * 64 * 3, 0);

    CrowdPatterns::analyser(levels, rgb);

    // Pixel x < 32 shows bin 63 - 2x, pixel x >= 32 bin 2(x - 32) + 1: int(32 * b / 64).
    for (int y : {0, 31, 63}) {
        for (int x = 0; x < 64; ++x) {
            const int bin = x < 32 ? 63 - 2 * x : 2 * (x - 32) + 1;
            const int at = (y * 64 + x) * 3;
            EXPECT_EQ(rgb[at], bin / 2) << "x " << x << " y " << y;
            EXPECT_EQ(rgb[at + 1], 0);
            EXPECT_EQ(rgb[at + 2], 0);
        }
    }
}

TEST(CrowdPatterns, PeaksKeepTheLoudestValueSoSilenceAfterMusicReadsZero) {
    SpectrumPeaks levels;
    std::array<float, SpectrumPeaks::bins> values{};
    levels.update(values);
    EXPECT_EQ(levels.level(5), 0.0f);  // silence from the start: 0 over the floor
    values.fill(0.8f);
    levels.update(values);
    EXPECT_FLOAT_EQ(levels.level(5), 1.0f);
    // The peak stays at 0.8, so the level drops to 0.000125, and 32 times that truncates to 0. The
    // buffer is filled with 9 to show that the zeros are really written.
    values.fill(0.0001f);
    levels.update(values);
    EXPECT_FLOAT_EQ(levels.peak(5), 0.8f);
    std::vector<uint8_t> rgb(64 * 64 * 3, 9);
    CrowdPatterns::analyser(levels, rgb);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[32 * 3], 0);
}

TEST(CrowdPatterns, ScanLinesLightOneRowAndOneByteOfEveryRow) {
    struct Case {
        int lineRow, lineColumn;
        int litRow, litByte;
    };
    // The row wraps at 24 and the column at 256, although a row has 1024 bytes: {49, 300} gives
    // row 1 and byte 300 - 256 = 44. The column counts bytes, not pixels, so byte 44 is the first
    // byte of pixel 11.
    const Case cases[] = {{0, 0, 0, 0}, {5, 9, 5, 9}, {23, 255, 23, 255}, {24, 256, 0, 0}, {49, 300, 1, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineRow << ", " << c.lineColumn);
        std::vector<uint8_t> pixels = crowdMap();
        CrowdPatterns::scanLines(pixels, columns, rows, c.lineRow, c.lineColumn);
        for (int y = 0; y < rows; ++y) {
            for (int byte = 0; byte < columns * 4; ++byte) {
                const bool lit = y == c.litRow || byte == c.litByte;
                ASSERT_EQ(pixels[y * columns * 4 + byte], lit ? 255 : 0) << "row " << y << " byte " << byte;
            }
        }
    }
}

TEST(CrowdPatterns, ScanLinesStayInsideASmallerMap) {
    std::vector<uint8_t> pixels(4 * 2 * 4, 7);
    // Row 3 wraps to 1 and column 6 to 2, so row 0 has just byte 2 lit while row 1 is lit
    // throughout.
    CrowdPatterns::scanLines(pixels, 4, 2, 3, 6);
    const std::vector<uint8_t> expected = {0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(pixels, expected);
}

TEST(CrowdPatterns, AllLitSetsEveryByte) {
    std::vector<uint8_t> pixels = crowdMap();
    CrowdPatterns::allLit(pixels);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 255), static_cast<long>(pixels.size()));
}

}  // namespace
