/*
 * Checks a silent clock that turns ticks into milliseconds and rows, on a fake tick counter that
 * moves when a test assigns it. makeTimer() sets the counter, installs it as the source and then
 * calls init(), which leaves the clock paused at 0. Tests then seek, or call play() and advance
 * the counter, and read back the time, row or frame delta. Tables cover the conversion and the
 * clock's length.
 */
#include "time/Timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

// A silent clock on the fake tick source, initialised at the given tick.
std::unique_ptr<Timer> makeTimer(int rowRate, uint32_t startTick = 1000) {
    // Set before init(), so that the clock starts from this tick and not from one an earlier test
    // left behind.
    fakeNow = startTick;
    auto timer = std::make_unique<Timer>(rowRate);
    timer->setTickSource(fakeTicks);
    timer->init();
    return timer;
}

}  // namespace

struct RowCase {
    int rowRate;
    uint32_t time;
    uint32_t row;
    uint32_t rowTime;
};

class TimerRows : public testing::TestWithParam<RowCase> {};

// Both directions drop the fraction. At 30 rows a second, 1034 ms is row 31.02, so row 31, whose
// start is 1033.3 and reads 1033; yet 1033 ms is row 30.99 and still row 30.
TEST_P(TimerRows, TimeToRowAndBack) {
    const RowCase c = GetParam();
    auto timer = makeTimer(c.rowRate, 50000);
    timer->setTime(c.time);
    EXPECT_EQ(timer->getTime(), c.time);
    EXPECT_EQ(timer->getRow(), c.row);
    EXPECT_EQ(timer->getRowTime(), c.rowTime);
}

// 214748365 is the first time whose product with 20 passes 32 bits: 4294967300 would wrap to 4 and
// give row 0.
INSTANTIATE_TEST_SUITE_P(Cases, TimerRows,
                         testing::Values(RowCase{20, 1234, 24, 1200}, RowCase{20, 0, 0, 0}, RowCase{20, 49, 0, 0},
                                         RowCase{20, 50, 1, 50}, RowCase{30, 1000, 30, 1000},
                                         RowCase{30, 1033, 30, 1000}, RowCase{30, 1034, 31, 1033},
                                         RowCase{1, 1999, 1, 1000}, RowCase{1000, 777, 777, 777},
                                         // Products are taken in 64 bits: no wrap anywhere in the clock's range.
                                         RowCase{20, 4294967295u, 85899345, 4294967250u},
                                         RowCase{20, 214748365, 4294967, 214748350},
                                         RowCase{1000, 4294967295u, 4294967295u, 4294967295u}));

struct LengthCase {
    int rowRate;
    uint32_t rows;
};

class TimerLength : public testing::TestWithParam<LengthCase> {};

TEST_P(TimerLength, SilentClockLastsTenMinutes) {
    auto timer = makeTimer(GetParam().rowRate);
    EXPECT_EQ(timer->getLength(), 600000u);
    EXPECT_EQ(timer->getRowCount(), GetParam().rows);
}

// The count divides by whole milliseconds per row, so a rate that does not divide 1000 gives more
// rows than rate times seconds: at 30 a row is 33 ms and the count 18181, not 18000.
INSTANTIATE_TEST_SUITE_P(Cases, TimerLength,
                         testing::Values(LengthCase{20, 12000}, LengthCase{30, 600000 / 33}, LengthCase{1, 600},
                                         LengthCase{1000, 600000}, LengthCase{7, 600000 / 142}));

TEST(Timer, SetRowSetsTheRowStartTime) {
    auto timer = makeTimer(20);
    timer->setRow(10);
    EXPECT_EQ(timer->getTime(), 500u);
}

// Row 85899345 is the last that starts in range at 50 ms a row; the next would start at
// 4294967300. Later rows stop at the limit instead of wrapping to an early time.
TEST(Timer, SetRowBeyondTheClocksRangeStopsAtItsLastMillisecond) {
    auto timer = makeTimer(20);
    timer->setRow(4294967295u);
    EXPECT_EQ(timer->getTime(), 4294967295u);
    timer->setRow(85899345);
    EXPECT_EQ(timer->getTime(), 4294967250u);
}

TEST(Timer, StandsStillAfterInitAndWhilePaused) {
    auto timer = makeTimer(20, 1000);
    EXPECT_TRUE(timer->isPaused());
    EXPECT_EQ(timer->getTime(), 0u);
    for (uint32_t tick : {1016u, 1032u, 90000u}) {
        fakeNow = tick;
        EXPECT_EQ(timer->getTime(), 0u);
        // While paused the delta is 0 whatever time is handed in, so nothing animates.
        EXPECT_EQ(timer->frameDelta(tick - 1000), 0);
    }
}

TEST(Timer, SeekWhilePausedShowsAtOnce) {
    auto timer = makeTimer(20, 1000);
    fakeNow = 4000;
    timer->setTime(5000);
    EXPECT_EQ(timer->getTime(), 5000u);
    fakeNow = 9000;
    EXPECT_EQ(timer->getTime(), 5000u);
    EXPECT_TRUE(timer->isPaused());
}

TEST(Timer, CountsItsSeeksAndNothingElse) {
    auto timer = makeTimer(20);
    EXPECT_EQ(timer->getSeekCount(), 0u);
    timer->play();
    timer->pause();
    timer->frameDelta(40);
    EXPECT_EQ(timer->getSeekCount(), 0u);
    timer->setTime(5000);
    // A seek by row counts once, like a seek by time.
    timer->setRow(10);
    timer->setTime(5000);
    EXPECT_EQ(timer->getSeekCount(), 3u) << "a seek to where the clock stands is one too";
}

// Play ties tick 3000 to 5000 ms, so tick 3016 reads 5016. Each delta is taken from the time given
// in the call before: 5000 after 5032 gives -32.
TEST(Timer, PlayRunsFromThePausedTimeAndMeasuresFrameDeltas) {
    auto timer = makeTimer(20, 1000);
    timer->setTime(5000);
    fakeNow = 3000;
    timer->play();
    EXPECT_FALSE(timer->isPaused());
    EXPECT_EQ(timer->getTime(), 5000u);
    fakeNow = 3016;
    EXPECT_EQ(timer->frameDelta(timer->getTime()), 16);
    fakeNow = 3032;
    EXPECT_EQ(timer->frameDelta(timer->getTime()), 16);
    EXPECT_EQ(timer->getTime(), 5032u);
    // A time behind the previous one gives a negative delta.
    EXPECT_EQ(timer->frameDelta(5000), -32);
}

// The 7500 ticks spent paused count neither towards the time nor towards the first delta after the
// resume.
TEST(Timer, PauseFreezesTimeAndPlayResumesFromIt) {
    auto timer = makeTimer(20, 1000);
    timer->play();
    fakeNow = 1500;
    timer->pause();
    fakeNow = 9000;
    EXPECT_EQ(timer->getTime(), 500u);
    EXPECT_EQ(timer->frameDelta(500), 0);
    timer->play();
    fakeNow = 9100;
    EXPECT_EQ(timer->getTime(), 600u);
    EXPECT_EQ(timer->frameDelta(600), 100);
}

// 296 ticks up to the wrap and 200 after it make 496; unsigned subtraction gives this without a
// special case.
TEST(Timer, TimeWrapsAroundTheTickCounter) {
    auto timer = makeTimer(20, 4294967000u);
    timer->play();
    fakeNow = 200;  // the tick counter wrapped
    EXPECT_EQ(timer->getTime(), 496u);
}

TEST(Timer, SilentSpectrumIsNoiseInItsRange) {
    auto timer = makeTimer(20);
    // Twice the size asked for and filled with -1, a value outside the range, so a bin left unset
    // or a write past the 256th shows.
    std::vector<float> out(512, -1.0f);
    timer->getSpectrum(7, 256, out.data());
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(std::isinf(out[i]) || (out[i] >= 1.0f / 9999.0f && out[i] <= 1.0f)) << out[i];
    }
    EXPECT_EQ(out[256], -1.0f);
}

TEST(Timer, HasNoErrorAndNothingToRelease) {
    auto timer = makeTimer(20);
    timer->update();
    timer->release();
    EXPECT_EQ(timer->getError(), "");
}
