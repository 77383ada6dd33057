#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "resources/ResourceAccess.h"
#include "time/FMODTimer.h"
#include "time/FixedStepTimer.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

uint32_t fakeNow = 0;
uint32_t fakeTicks() { return fakeNow; }

std::unique_ptr<Timer> silentClock(int rowRate) {
    fakeNow = 5000;
    auto timer = std::make_unique<Timer>(rowRate);
    timer->setTickSource(fakeTicks);
    timer->init();
    return timer;
}

// Runs the main loop's clock calls for one frame and returns (time, delta).
std::pair<uint32_t, int32_t> nextFrame(Timer& timer) {
    timer.update();
    const uint32_t time = timer.getTime();
    return {time, timer.frameDelta(time)};
}

// A mono song: one second of a full-scale sine centred on bin 64 of a
// 1,024-value spectrum, then one second of silence.
bool writeToneThenSilence(const std::string& path) {
    constexpr int rate = 44100;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> samples(2 * rate, 0.0f);
    for (int i = 0; i < rate; ++i) samples[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 64 * i / 2048.0));
    const bool written = sf_writef_float(file, samples.data(), 2 * rate) == 2 * rate;
    return sf_close(file) == 0 && written;
}

}  // namespace

struct StepCase {
    uint32_t fps;
    uint32_t from;
    std::vector<uint32_t> times;  // the first frames
};

class FixedStepFrames : public testing::TestWithParam<StepCase> {};

TEST_P(FixedStepFrames, FramesShowTheRangeStartPlusTheRoundedStep) {
    const StepCase c = GetParam();
    FixedStepTimer timer(silentClock(20), c.fps, c.from);
    uint32_t previous = c.from - FixedStepTimer::frameOffset(1, c.fps);
    for (size_t n = 0; n < c.times.size(); ++n) {
        const auto [time, delta] = nextFrame(timer);
        EXPECT_EQ(time, c.times[n]) << "frame " << n;
        EXPECT_EQ(timer.getFrame(), n);
        EXPECT_EQ(delta, static_cast<int32_t>(time - previous)) << "frame " << n;
        previous = time;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepFrames,
                         testing::Values(StepCase{10, 0, {0, 100, 200, 300}},
                                         StepCase{60, 1000, {1000, 1017, 1033, 1050, 1067, 1083, 1100}},
                                         StepCase{30, 0, {0, 33, 67, 100, 133}},
                                         StepCase{24, 500, {500, 542, 583, 625, 667}},
                                         StepCase{7, 0, {0, 143, 286, 429, 571, 714, 857, 1000}},
                                         StepCase{1000, 42, {42, 43, 44}}));

TEST(FixedStepTimer, LongRunsDoNotDrift) {
    // An hour at 60 and at 30 frames per second lands exactly on the hour;
    // summed deltas equal the time moved.
    for (uint32_t fps : {60u, 30u, 24u}) {
        FixedStepTimer timer(silentClock(20), fps, 250);
        int64_t deltas = 0;
        uint32_t time = 0;
        const uint32_t frames = 3600u * fps;
        for (uint32_t n = 0; n <= frames; ++n) {
            const auto frame = nextFrame(timer);
            time = frame.first;
            if (n > 0) deltas += frame.second;
        }
        EXPECT_EQ(time, 250u + 3600000u) << fps;
        EXPECT_EQ(deltas, 3600000) << fps;
    }
}

// A clock that starts at a later frame of the grid shows what a clock from
// frame 0 shows from there on: the same times and the same deltas.
TEST(FixedStepTimer, StartingLaterKeepsTheGridAndItsDeltas) {
    for (uint32_t fps : {60u, 30u, 24u, 7u}) {
        for (uint32_t first : {1u, 2u, 3u, 59u, 1000u}) {
            FixedStepTimer whole(silentClock(20), fps, 250);
            for (uint32_t n = 0; n < first; ++n) nextFrame(whole);
            FixedStepTimer late(silentClock(20), fps, 250, first);
            EXPECT_EQ(late.getFrame(), first);
            for (int n = 0; n < 5; ++n) {
                EXPECT_EQ(nextFrame(late), nextFrame(whole)) << fps << " fps from frame " << first << " + " << n;
                EXPECT_EQ(late.getFrame(), whole.getFrame());
            }
        }
    }
}

TEST(FixedStepTimer, FirstFrameAtIsTheFirstGridFrameNotBeforeTheOffset) {
    for (uint32_t fps : {1u, 7u, 24u, 30u, 60u, 144u, 1000u}) {
        uint32_t frame = 0;
        for (uint32_t offset = 0; offset <= 3000; ++offset) {
            while (FixedStepTimer::frameOffset(frame, fps) < offset) ++frame;
            ASSERT_EQ(FixedStepTimer::firstFrameAt(offset, fps), frame) << fps << " fps at " << offset << " ms";
        }
    }
    // An hour's offset at 60 fps, where the product outgrows 32 bits.
    EXPECT_EQ(FixedStepTimer::firstFrameAt(3600000u, 60), 216000u);
    EXPECT_EQ(FixedStepTimer::firstFrameAt(4294967295u, 1000), 4294967295u);
}

TEST(FixedStepTimer, RowsFollowTheFrameTimeAndSeekingChangesNothing) {
    FixedStepTimer timer(silentClock(30), 60, 1000);
    EXPECT_EQ(timer.getRowRate(), 30);
    EXPECT_EQ(timer.getLength(), 600000u);
    nextFrame(timer);
    timer.setTime(0);
    timer.pause();
    timer.play();
    timer.setRow(5);
    timer.update();
    EXPECT_FALSE(timer.isPaused());
    EXPECT_EQ(timer.getTime(), 1017u);
    EXPECT_EQ(timer.getRow(), 30u);
    EXPECT_EQ(timer.frameDelta(timer.getTime()), 17);
}

struct CountCase {
    uint32_t lengthMs;
    uint32_t fps;
    uint32_t frames;
};

class FixedStepCount : public testing::TestWithParam<CountCase> {};

TEST_P(FixedStepCount, CountsTheFramesThatShowATimeInsideTheRange) {
    const CountCase c = GetParam();
    const uint32_t frames = FixedStepTimer::frameCount(c.lengthMs, c.fps);
    EXPECT_EQ(frames, c.frames);
    // The last frame shows a time inside the range, the next one would not.
    if (frames > 0) {
        EXPECT_LT(FixedStepTimer::frameOffset(frames - 1, c.fps), c.lengthMs);
    }
    EXPECT_GE(FixedStepTimer::frameOffset(frames, c.fps), c.lengthMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepCount,
                         testing::Values(CountCase{2000, 10, 20}, CountCase{1000, 60, 60}, CountCase{1001, 60, 61},
                                         CountCase{999, 60, 60}, CountCase{1, 60, 1}, CountCase{0, 60, 0},
                                         CountCase{100, 30, 3}, CountCase{4294967295u, 1000, 4294967295u},
                                         // 2/3 s shows 667 ms: past a range that ends there.
                                         CountCase{667, 3, 2}, CountCase{668, 3, 3}));

// The music-driven effects must see in a capture what they see live: the
// spectrum at a frame is the song's spectrum over the samples before that
// frame's time.
TEST(FixedStepTimer, SpectrumIsTheSongsAtTheFrameTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setResourceMode(Files);
    ScratchDirectory dir;
    const std::string song = (dir / "tone.wav").string();
    ASSERT_TRUE(writeToneThenSilence(song));
    auto music = std::make_unique<FMODTimer>(song, 20);
    CaptureLog quiet;
    const bool initialised = music->init();
    ASSERT_TRUE(initialised);

    // Frames at 900, 1000 and 1100 ms; a 2,048-sample window lasts 46 ms.
    FixedStepTimer timer(std::move(music), 10, 900);
    std::vector<float> spectrum(1024, -1.0f);
    const std::vector<float> peaks = {1.0f, 1.0f, 0.0f};
    for (float peak : peaks) {
        timer.update();
        timer.getSpectrum(0, 1024, spectrum.data());
        const auto loudest = std::max_element(spectrum.begin(), spectrum.end());
        EXPECT_NEAR(*loudest, peak, 0.05f) << timer.getTime();
        if (peak > 0.0f) {
            EXPECT_EQ(loudest - spectrum.begin(), 64) << timer.getTime();
        }
    }
}
