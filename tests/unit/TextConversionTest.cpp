/*
 * Checks the script's text helpers with tables of spellings and expected results. The checks
 * isInteger, isFloat and isBool judge the whole text, while toFloat and toInt read a number from
 * its start and give 0 when there is none. The last test repeats conversions under a global locale
 * with other separators, to show that the results stay the same.
 */
#include "script/TextConversion.h"

#include <gtest/gtest.h>

#include <locale>

namespace {

struct CheckCase {
    const char* text;
    bool integer;
    bool floating;
};

// No text passes both checks: "2.0" is a float only. A float needs digits before and after the
// point, so "1." and ".5" fail, as do a plus sign, an exponent or a blank.
const CheckCase checkCases[] = {
    {"", false, false},       {"0", true, false},        {"-12", true, false},   {"-", true, false},
    {" 1", false, false},     {"1 ", false, false},      {"+1", false, false},   {"1.0", false, true},
    {"2", true, false},       {"2.0", false, true},      {"1.5", false, true},   {"-0.25", false, true},
    {"10.0", false, true},    {"1.", false, false},      {".5", false, false},   {"1.2.3", false, false},
    {"1e5", false, false},    {"1..5", false, true},     {"1.-5", false, true},  {"--1", false, false},
    {"-1.5x", false, false},  {"1,5", false, false},     {"-.5", false, false},  {"abc", false, false},
};

TEST(TextConversion, IntegerAndFloatChecksFollowTheirSpelling) {
    for (const CheckCase& c : checkCases) {
        EXPECT_EQ(isInteger(c.text), c.integer) << "'" << c.text << "'";
        EXPECT_EQ(isFloat(c.text), c.floating) << "'" << c.text << "'";
    }
}

TEST(TextConversion, BoolCheckAcceptsOnlyLowerCaseWords) {
    EXPECT_TRUE(isBool("true"));
    EXPECT_TRUE(isBool("false"));
    // " true" and "falsey" contain a valid word but fail, since the whole text must match.
    for (const char* text : {"", "True", "1", " true", "yes", "falsey"}) EXPECT_FALSE(isBool(text)) << text;
}

TEST(TextConversion, TrimRemovesBlanksTabsAndLineEndsAtBothEnds) {
    EXPECT_EQ(trim(" \t\r\n a b \n\r\t "), "a b");
    EXPECT_EQ(trim(" \t\r\n"), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim("x"), "x");
}

struct NumberCase {
    const char* text;
    float floating;
    int32_t integer;
};

// Integers stop at the first character that is not a digit, so "1e2" is 100 as a float but 1 as an
// integer, and "-3.5" gives -3.
const NumberCase numberCases[] = {
    {"12abc", 12.0f, 12}, {"1.9", 1.9f, 1},     {"  -3.5", -3.5f, -3}, {"abc", 0.0f, 0},
    {"", 0.0f, 0},        {"0.25", 0.25f, 0},   {"-", 0.0f, 0},        {"7", 7.0f, 7},
    {"\t42;", 42.0f, 42}, {"1e2", 100.0f, 1},
};

TEST(TextConversion, ConversionsReadANumberFromTheStartOfTheText) {
    for (const NumberCase& c : numberCases) {
        EXPECT_FLOAT_EQ(toFloat(c.text), c.floating) << "'" << c.text << "'";
        EXPECT_EQ(toInt(c.text), c.integer) << "'" << c.text << "'";
    }
}

TEST(TextConversion, TextOfNumbersUsesDefaultStreamFormatting) {
    EXPECT_EQ(toText(int32_t{0}), "0");
    EXPECT_EQ(toText(int32_t{-42}), "-42");
    EXPECT_EQ(toText(int32_t{2147483647}), "2147483647");
    EXPECT_EQ(toText(1.0f), "1");
    EXPECT_EQ(toText(0.5f), "0.5");
    EXPECT_EQ(toText(-2.25f), "-2.25");
    // Streams print six significant digits by default, so 1234567 below needs an exponent.
    EXPECT_EQ(toText(3.14159265f), "3.14159");
    EXPECT_EQ(toText(1234567.0f), "1.23457e+06");
}

// A decimal comma in the user's locale must not leak into scripts or dumps.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // A group size of three, given as a character code: a stream using this locale prints the
    // integer 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(TextConversion, ConversionsIgnoreTheGlobalLocale) {
    // The new locale owns the facet and deletes it. The global locale is shared by the whole
    // process, so the checks below are EXPECTs, which let the test reach the line that restores
    // it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    EXPECT_EQ(toText(0.5f), "0.5");
    EXPECT_FLOAT_EQ(toFloat("0.5"), 0.5f);
    EXPECT_EQ(toInt("1234"), 1234);
    EXPECT_EQ(toText(1234567.0f), "1.23457e+06");
    std::locale::global(previous);
}

}  // namespace
