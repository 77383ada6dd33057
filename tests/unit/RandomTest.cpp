/*
 * Checks the range of the random helpers and that std::srand governs their sequence; each test
 * seeds first, so its draws repeat from run to run.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(Random, StaysInTheRangeTheEffectsAssume) {
    std::srand(7);
    bool sawHighHalf = false;
    for (int i = 0; i < 2000; ++i) {
        int r = runtimeRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        sawHighHalf = sawHighHalf || r > 16383;
    }
    // A generator stuck in 0 to 16383 would pass the range checks above but fail here.
    EXPECT_TRUE(sawHighHalf);
}

TEST(Random, BetweenCoversTheClosedInterval) {
    std::srand(11);
    for (int i = 0; i < 2000; ++i) {
        float v = randomBetween(-0.25f, 0.25f);
        ASSERT_GE(v, -0.25f);
        ASSERT_LE(v, 0.25f);
    }
}

TEST(Random, SeedingRepeatsTheSequence) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 16; ++i) values.push_back(runtimeRand());
        return values;
    };
    std::srand(1234);
    std::vector<int> first = draw();
    std::srand(1234);
    EXPECT_EQ(first, draw());
}
