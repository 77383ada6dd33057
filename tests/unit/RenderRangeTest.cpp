/*
 * Checks how a span of script time and a frame rate become whole frames to render. The
 * command-line words pass through parse() into a CommandLine, resolve() combines that with the
 * script's start and stop in milliseconds, and the tests then read the fields and texts left in
 * the range. Fixed cases pin the rounding and the messages, a random run compares the count of
 * undrawn pre-roll frames with a simple model, and the last test covers spans that resolve() must
 * refuse.
 */
#include "CommandLine.h"
#include "RenderRange.h"

#include "time/DemoTime.h"
#include "time/FixedStepTimer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Takes the words by value because argv needs writable char pointers, and data() of these copies
// provides them. The pointers hold only until this function returns. A parse error is reported but
// does not stop the test, so the caller still gets the options.
CommandLine parse(std::vector<std::string> words) {
    std::vector<char*> pointers;
    // The loop variable must be a reference: a pointer into a per-iteration copy would dangle
    // before parse() reads it.
    for (std::string& word : words) pointers.push_back(word.data());
    CommandLine options;
    EXPECT_TRUE(options.parse(static_cast<int>(pointers.size()), pointers.data())) << options.getError();
    return options;
}

}  // namespace

TEST(RenderRange, UnsetEndsAreTheScriptsStartAndStop) {
    RenderRange range;
    ASSERT_TRUE(range.resolve(parse({"halvane", "--timedemo", "--fps", "10"}), 1000, 3000));
    EXPECT_EQ(range.from, 1000u);
    EXPECT_EQ(range.to, 3000u);
    EXPECT_EQ(range.frames, 20u);
    EXPECT_EQ(range.describe(), "0:01:000 to 0:03:000 (20 frames at 10 fps)");

    // Without --fps the rate is 60: the remaining 1000 ms give 60 frames here, and the 500 ms of
    // the next case give 30.
    ASSERT_TRUE(range.resolve(parse({"halvane", "--timedemo", "--from", "0:2:0"}), 1000, 3000));
    EXPECT_EQ(range.from, 2000u);
    EXPECT_EQ(range.frames, 60u);
    ASSERT_TRUE(range.resolve(parse({"halvane", "--timedemo", "--to", "0:1:500"}), 1000, 3000));
    EXPECT_EQ(range.frames, 30u);
}

struct GridCase {
    std::vector<std::string> words;
    uint32_t firstFrame;
    uint32_t from;
    uint32_t frames;
    uint32_t preRollFrames;
    bool moved;
    uint32_t undrawnFrames;
};

// The script runs from 1 s to 3 s: frame k of any range shows 1000 + round(k x 1000 / fps).
TEST(RenderRange, RangesStartOnTheGridFromTheScriptsStart) {
    // A start between two frames moves up to the later one. At 10 fps, 0:2:050 lies between frame
    // 10 (2000 ms) and frame 11 (2100 ms), so the range starts at 2100 and keeps 20 - 11 = 9
    // frames. At 60 fps, 0:1:017 is already the rounded time of frame 1, so nothing moves, while
    // 0:1:018 goes on to frame 2 at 1033 ms.
    const std::vector<GridCase> cases = {
        {{"halvane", "--timedemo", "--fps", "10"}, 0, 1000, 20, 0, false, 0},
        {{"halvane", "--timedemo", "--fps", "10", "--from", "0:2:0"}, 10, 2000, 10, 10, false, 9},
        {{"halvane", "--timedemo", "--fps", "10", "--from", "0:2:001"}, 11, 2100, 9, 11, true, 10},
        {{"halvane", "--timedemo", "--fps", "10", "--from", "0:2:050"}, 11, 2100, 9, 11, true, 10},
        {{"halvane", "--timedemo", "--fps", "60", "--from", "0:1:017"}, 1, 1017, 119, 1, false, 0},
        {{"halvane", "--timedemo", "--fps", "60", "--from", "0:1:016"}, 1, 1017, 119, 1, true, 0},
        {{"halvane", "--timedemo", "--fps", "60", "--from", "0:1:018"}, 2, 1033, 118, 2, true, 0},
        {{"halvane", "--timedemo", "--fps", "30", "--from", "0:2:0", "--to", "0:2:500"}, 30, 2000, 15, 30, false, 27},
        {{"halvane", "--capture", "out", "--fps", "10", "--from", "0:2:050", "--no-preroll"}, 11, 2100, 9, 0, true, 0},
    };
    for (const GridCase& c : cases) {
        RenderRange range;
        ASSERT_TRUE(range.resolve(parse(c.words), 1000, 3000)) << range.getError();
        std::string where;
        for (const std::string& word : c.words) where += word + " ";
        EXPECT_EQ(range.origin, 1000u) << where;
        EXPECT_EQ(range.firstFrame, c.firstFrame) << where;
        EXPECT_EQ(range.from, c.from) << where;
        EXPECT_EQ(range.frames, c.frames) << where;
        EXPECT_EQ(range.preRollFrames, c.preRollFrames) << where;
        EXPECT_EQ(range.undrawnFrames, c.undrawnFrames) << where;
        const std::string start = range.describeStart();
        // Comparing the search result with the flag also checks that the sentence is absent when
        // the start did not move.
        EXPECT_EQ(start.find("The range starts at " + demo_time::clockText(c.from)) != std::string::npos, c.moved)
            << where << ": " << start;
        EXPECT_EQ(start.find("Pre-roll: 0:01:000 to " + demo_time::clockText(c.from)) != std::string::npos,
                  c.preRollFrames > 0)
            << where << ": " << start;
        // A range that begins at frame 0 has nothing to run through first, so the missing pre-roll
        // is mentioned only for a later start.
        EXPECT_EQ(start.find("No pre-roll") != std::string::npos, c.firstFrame > 0 && c.preRollFrames == 0)
            << where << ": " << start;
    }
}

// The model: a pre-roll frame is drawn when it is the last one or shown in the
// last 100 ms before the range's first frame; the ones before it are not.
TEST(RenderRange, OnlyThePreRollsLastFramesAreDrawn) {
    std::mt19937 random(32);
    for (int i = 0; i < 4000; ++i) {
        const uint32_t fps = std::uniform_int_distribution<uint32_t>(1, 240)(random);
        const uint32_t fromMs = std::uniform_int_distribution<uint32_t>(0, 20000)(random);
        const std::string from = demo_time::clockText(fromMs);
        RenderRange range;
        // Starts of at most 20000 ms before a stop at 30000 keep the range from being empty, even
        // at 1 fps, where rounding up can cost almost a second.
        ASSERT_TRUE(range.resolve(parse({"halvane", "--timedemo", "--fps", std::to_string(fps), "--from", from}), 0,
                                  30000));
        uint32_t undrawn = 0;
        const uint32_t firstShown = FixedStepTimer::frameOffset(range.firstFrame, fps);
        // Written as k + 1 because preRollFrames is unsigned and may be 0, where subtracting 1
        // would wrap. The bound leaves out the last pre-roll frame, which is drawn however early
        // it is shown: at 1 fps it comes 1000 ms before the range.
        for (uint32_t k = 0; k + 1 < range.preRollFrames; ++k) {
            if (FixedStepTimer::frameOffset(k, fps) + RenderRange::drawnTailMs < firstShown) ++undrawn;
        }
        ASSERT_EQ(range.undrawnFrames, undrawn) << fps << " fps from " << from;
    }
}

TEST(RenderRange, RangesOutsideTheDemoOrEmptyAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"halvane", "--timedemo", "--from", "0:0:999"},                 // before the start
        {"halvane", "--timedemo", "--to", "0:3:001"},                   // past the stop
        {"halvane", "--timedemo", "--from", "0:3:0"},                   // at the stop: nothing left
        {"halvane", "--timedemo", "--from", "1:0:0", "--to", "2:0:0"},  // wholly after
        {"halvane", "--timedemo", "--to", "0:1:0"},                     // ends at the start
        {"halvane", "--timedemo", "--fps", "10", "--from", "0:2:950"},  // the next frame is at the stop
    };
    for (const auto& words : cases) {
        RenderRange range;
        EXPECT_FALSE(range.resolve(parse(words), 1000, 3000)) << words.back();
        // The message has to quote the span that would have been accepted, whichever end was
        // wrong.
        EXPECT_NE(range.getError().find("0:01:000 to 0:03:000"), std::string::npos) << range.getError();
    }
}

