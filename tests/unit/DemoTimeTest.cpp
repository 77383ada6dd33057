// The demo's rules of time: rows and milliseconds both ways, and times as text.
#include "time/DemoTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

// A row is the time times the rate over 1000, rounded down: 1234 ms at 20 rows per second gives
// 24.68, so row 24. The last case needs 64-bit products, as 4294967295 * 7 no longer fits 32 bits.
TEST(DemoTime, RowsAndTheirFirstMillisecond) {
    const struct {
        int rate;
        uint64_t ms;
        uint64_t row;
        uint64_t start;
        // Expected from rowTime, which rounds down where rowStart rounds up. Row 1 at 30 rows per
        // second begins at 33.33 ms: rowTime gives 33, which still reads as row 0, and rowStart
        // gives 34.
        uint64_t setRowTime;
    } cases[] = {
        {20, 1234, 24, 1200, 1200},  {20, 0, 0, 0, 0},         {30, 33, 0, 0, 0},
        {30, 34, 1, 34, 33},         {1000, 7, 7, 7, 7},       {1, 999, 0, 0, 0},
        {7, UINT32_MAX, 30064771, 4294967286, 4294967285},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(demo_time::rowAt(c.ms, c.rate), c.row) << c.rate << " " << c.ms;
        EXPECT_EQ(demo_time::rowStart(c.row, c.rate), c.start) << c.rate << " " << c.row;
        EXPECT_EQ(demo_time::rowTime(c.row, c.rate), c.setRowTime) << c.rate << " " << c.row;
    }
}

// Against the definition: a row's first millisecond is the least time in it.
TEST(DemoTime, ARowStartsAtTheFirstMillisecondThatHoldsIt) {
    std::mt19937 random(33);
    for (int i = 0; i < 5000; ++i) {
        const int rate = std::uniform_int_distribution<int>(demo_time::minRowRate, demo_time::maxRowRate)(random);
        const uint64_t row = std::uniform_int_distribution<uint64_t>(0, uint64_t{UINT32_MAX})(random);
        const uint64_t start = demo_time::rowStart(row, rate);
        ASSERT_EQ(demo_time::rowAt(start, rate), row) << rate << " " << row;
        // The test for 0 comes first because start is unsigned and start - 1 would wrap.
        ASSERT_TRUE(start == 0 || demo_time::rowAt(start - 1, rate) < row) << rate << " " << row;
        ASSERT_LE(demo_time::rowTime(row, rate), start) << rate << " " << row;
    }
}

// Minutes are neither padded nor carried into hours, and minutesText cuts the rest off: 159999 ms
// is 2:39, not 2:40.
TEST(DemoTime, TimesAsText) {
    EXPECT_EQ(demo_time::clockText(0), "0:00:000");
    EXPECT_EQ(demo_time::clockText(65250), "1:05:250");
    EXPECT_EQ(demo_time::clockText(4294967295u), "71582:47:295");
    EXPECT_EQ(demo_time::minutesText(159999), "2:39");
    EXPECT_EQ(demo_time::minutesText(3600000), "60:00");
}

// Seconds may pass 59, so 0:90:0 is 90000 ms. The sum must fit 32 bits: 71582:47:295 is the last
// time that does. Leading zeros pass up to ten digits in a field, not eleven.
TEST(DemoTime, ReadsMinutesSecondsAndMillisecondsWhole) {
    const struct {
        std::string text;
        bool read;
        uint32_t ms;
    } cases[] = {
        {"1:05:250", true, 65250},       {"0:00:000", true, 0},          {"0:90:0", true, 90000},
        {"71582:47:295", true, UINT32_MAX}, {"71582:47:296", false, 0},  {"1:05", false, 0},
        {"1:05:250:1", false, 0},        {"-1:00:000", false, 0},        {"1: 05:250", false, 0},
        {"::", false, 0},                {"00000000001:00:000", false, 0}, {"0000000001:00:000", true, 60000},
        {"99999999999999999999:0:0", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t ms = 0;
        EXPECT_EQ(demo_time::readClockText(c.text, ms), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
}
