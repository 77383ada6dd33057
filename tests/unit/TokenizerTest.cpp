/*
 * Checks how text is cut into tokens at a set of delimiter characters, optionally with the
 * delimiters returned as tokens. One table compares the count and the tokens for each text; two
 * tests then walk a tokenizer by hand past its end.
 */
#include "script/Tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads to the end and leaves the tokenizer used up, so a second call would return nothing.
std::vector<std::string> allTokens(Tokenizer& tokenizer) {
    std::vector<std::string> tokens;
    while (tokenizer.hasMoreTokens()) tokens.push_back(tokenizer.nextToken());
    return tokens;
}

struct SplitCase {
    const char* text;
    const char* delimiters;
    bool returnDelimiters;
    std::vector<std::string> tokens;
};

// Blank pieces are dropped, but a kept piece is not trimmed: " a " stays as it is.
const SplitCase splitCases[] = {
    {",a,,b,", ",", false, {"a", "b"}},
    {",a,,b,", ",", true, {",", "a", ",", ",", "b", ","}},
    {" a ; ;b", ";", false, {" a ", "b"}},
    {"x{ y }z", "{}", true, {"x", "{", " y ", "}", "z"}},
    {"", ",", false, {}},
    {" \t\r\n", ",", false, {}},
    {"abc", "", false, {"abc"}},
    {"a=b=c", "=", false, {"a", "b", "c"}},
};

TEST(Tokenizer, SplitsAtDelimitersAndDropsBlankPieces) {
    for (const SplitCase& c : splitCases) {
        Tokenizer tokenizer(c.text, c.delimiters, c.returnDelimiters);
        EXPECT_EQ(tokenizer.countTokens(), static_cast<int>(c.tokens.size())) << c.text;
        EXPECT_EQ(allTokens(tokenizer), c.tokens) << c.text;
    }
}

TEST(Tokenizer, CountStaysTheTotalAndPastTheEndYieldsEmptyText) {
    Tokenizer tokenizer("a,b,c", ",");
    EXPECT_EQ(tokenizer.nextToken(), "a");
    EXPECT_EQ(tokenizer.countTokens(), 3);
    tokenizer.skipTokens(1);
    EXPECT_EQ(tokenizer.nextToken(), "c");
    EXPECT_FALSE(tokenizer.hasMoreTokens());
    EXPECT_EQ(tokenizer.nextToken(), "");
    EXPECT_EQ(tokenizer.countTokens(), 3);
}

// A negative skip moves nothing, and one past the end stops there.
TEST(Tokenizer, SkippingPastTheEndOrBackwardsStaysInRange) {
    Tokenizer tokenizer("a,b", ",");
    tokenizer.skipTokens(-5);
    EXPECT_EQ(tokenizer.nextToken(), "a");
    tokenizer.skipTokens(100);
    EXPECT_FALSE(tokenizer.hasMoreTokens());
    EXPECT_EQ(tokenizer.nextToken(), "");
}

}  // namespace
