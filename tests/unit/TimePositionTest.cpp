/*
 * Checks a time made of minutes, seconds and milliseconds together with its total in milliseconds.
 * Times come from text, from the three parts or from a total, and each test reads back the parts,
 * the total or the formatted text. Parsing keeps oversized parts as written, whereas the setters
 * carry them into the next unit.
 */
#include "script/TimePosition.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool valid;
    int32_t minutes, seconds, milliseconds;
    uint32_t total;
};

// The total is minutes * 60000 + seconds * 1000 + milliseconds, so 1:23:456 gives 60000 + 23000 +
// 456 = 83456. Exactly three numbers are needed, but an empty field is skipped: "1::2:3" reads as
// 1:2:3. A failed parse leaves every part at zero.
const ParseCase parseCases[] = {
    {"1:23:456", true, 1, 23, 456, 83456},
    {"0:0:0", true, 0, 0, 0, 0},
    {"0:75:1500", true, 0, 75, 1500, 76500},
    {"1:2", false, 0, 0, 0, 0},
    {"1:2:x", false, 0, 0, 0, 0},
    {"1:2:3:4", false, 0, 0, 0, 0},
    {"", false, 0, 0, 0, 0},
    {" 1:2:3", false, 0, 0, 0, 0},
    {"1::2:3", true, 1, 2, 3, 62003},
    {"1.5:0:0", false, 0, 0, 0, 0},
};

TEST(TimePosition, ParsesMinutesSecondsAndMilliseconds) {
    for (const ParseCase& c : parseCases) {
        TimePosition time;
        time.parse(c.text);
        EXPECT_EQ(time.isValid(), c.valid) << c.text;
        EXPECT_EQ(time.getMinutes(), c.minutes) << c.text;
        EXPECT_EQ(time.getSeconds(), c.seconds) << c.text;
        EXPECT_EQ(time.getMilliseconds(), c.milliseconds) << c.text;
        EXPECT_EQ(time.getTotal(), c.total) << c.text;
    }
}

TEST(TimePosition, AnInvalidParseIsZeroedAndAValidOneRestoresValidity) {
    TimePosition time(3, 2, 1);
    time.parse("bad");
    EXPECT_FALSE(time.isValid());
    EXPECT_EQ(time.getTotal(), 0u);
    time.parse("0:1:0");
    EXPECT_TRUE(time.isValid());
    EXPECT_EQ(time.getTotal(), 1000u);
}

TEST(TimePosition, DefaultIsZeroAndValid) {
    TimePosition time;
    EXPECT_TRUE(time.isValid());
    EXPECT_EQ(time.getTotal(), 0u);
    EXPECT_EQ(time.format(), "(0000000000)-[00:00:000]");
}

TEST(TimePosition, FormatsTotalAndParts) {
    EXPECT_EQ(TimePosition(1, 23, 456).format(), "(0000083456)-[01:23:456]");
    // The widths are minimums: the total is padded to ten digits, while 123 minutes take three
    // places instead of two.
    EXPECT_EQ(TimePosition(123, 4, 5).format(), "(0007384005)-[123:04:005]");
}

TEST(TimePosition, FromMillisecondsSplitsTheTotal) {
    TimePosition time;
    time.fromMilliseconds(83456);
    EXPECT_EQ(time.getMinutes(), 1);
    EXPECT_EQ(time.getSeconds(), 23);
    EXPECT_EQ(time.getMilliseconds(), 456);
    // The largest 32-bit total: 71582 minutes are 4294920000 ms, and the 47295 left are 47 s and
    // 295 ms.
    time.fromMilliseconds(4294967295u);
    EXPECT_EQ(time.getTotal(), 4294967295u);
    EXPECT_EQ(time.getMinutes(), 71582);
    EXPECT_EQ(time.getSeconds(), 47);
    EXPECT_EQ(time.getMilliseconds(), 295);
}

TEST(TimePosition, SettersCarryOneUnitUpAndRecomputeTheTotal) {
    TimePosition time(1, 0, 0);
    // 150 s are 2 min 30 s, and the 2 is added to the minute already there.
    time.setSeconds(150);
    EXPECT_EQ(time.getMinutes(), 3);
    EXPECT_EQ(time.getSeconds(), 30);
    EXPECT_EQ(time.getTotal(), 210000u);

    // 61500 ms are 61 s and 500 ms; the 61 is added to the 30 seconds already set.
    time.setMilliseconds(61500);
    EXPECT_EQ(time.getMinutes(), 3);
    EXPECT_EQ(time.getSeconds(), 91);  // not carried on into minutes
    EXPECT_EQ(time.getMilliseconds(), 500);
    EXPECT_EQ(time.getTotal(), 3u * 60000u + 91u * 1000u + 500u);

    // Only the minutes are replaced; the 91 s and 500 ms stay.
    time.setMinutes(0);
    EXPECT_EQ(time.getTotal(), 91500u);
    // 59 and 999 are the largest values that carry nothing.
    time.setSeconds(59);
    time.setMilliseconds(999);
    EXPECT_EQ(time.getTotal(), 59999u);
}

}  // namespace
