#include "CommandLine.h"
#include "RenderRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine parse(std::vector<std::string> words) {
    std::vector<char*> pointers;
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

    ASSERT_TRUE(range.resolve(parse({"halvane", "--timedemo", "--from", "0:2:0"}), 1000, 3000));
    EXPECT_EQ(range.from, 2000u);
    EXPECT_EQ(range.frames, 60u);
    ASSERT_TRUE(range.resolve(parse({"halvane", "--timedemo", "--to", "0:1:500"}), 1000, 3000));
    EXPECT_EQ(range.frames, 30u);
}

TEST(RenderRange, RangesOutsideTheDemoOrEmptyAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"halvane", "--timedemo", "--from", "0:0:999"},                 // before the start
        {"halvane", "--timedemo", "--to", "0:3:001"},                   // past the stop
        {"halvane", "--timedemo", "--from", "0:3:0"},                   // at the stop: nothing left
        {"halvane", "--timedemo", "--from", "1:0:0", "--to", "2:0:0"},  // wholly after
        {"halvane", "--timedemo", "--to", "0:1:0"},                     // ends at the start
    };
    for (const auto& words : cases) {
        RenderRange range;
        EXPECT_FALSE(range.resolve(parse(words), 1000, 3000)) << words.back();
        EXPECT_NE(range.getError().find("0:01:000 to 0:03:000"), std::string::npos) << range.getError();
    }
}

TEST(RenderRange, FormatsTimesAsTheOptionsTakeThem) {
    EXPECT_EQ(RenderRange::formatTime(0), "0:00:000");
    EXPECT_EQ(RenderRange::formatTime(65250), "1:05:250");
    EXPECT_EQ(RenderRange::formatTime(4294967295u), "71582:47:295");
}
